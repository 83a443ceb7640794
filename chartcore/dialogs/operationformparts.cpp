/*
 * Builds and reads the small widgets that the operations dialogs have in common. The strict combo
 * box is the involved part: ItemValidator judges the text while it is typed, and an
 * editingFinished handler then makes the selected index agree with the text. New widgets get the
 * given parent, which deletes them, and an object name by which they can be found. The
 * SelectedRows functions return sorted rows, so callers can walk them backwards to delete.
 */
#include "chartcore/dialogs/operationformparts.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "qt/qtports.h"

namespace velmarik::operationform {

using qt::ToQString;

namespace {

// Reads the items from the combo box at each check, so items added later count too. The combo box
// is its parent and deletes it.
class ItemValidator : public QValidator {
public:
    explicit ItemValidator(QComboBox* combo) : QValidator(combo), combo_(combo) {}
    // With items "A1" and "A12", "A" is Intermediate, "A1" is Acceptable although it also begins
    // "A12", and "B" is Invalid. Empty text stays Intermediate so that the field can be cleared
    // for retyping.
    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        bool prefix = false;
        for (int i = 0; i < combo_->count(); ++i) {
            const QString item = combo_->itemText(i);
            if (item == input) return Acceptable;
            prefix = prefix || item.startsWith(input);
        }
        return prefix ? Intermediate : Invalid;
    }
    void fixup(QString& input) const override {
        const int at = combo_->findText(input);
        // The selected index is -1 when nothing is selected; max then falls back to the first
        // item.
        input = combo_->itemText(at >= 0 ? at : std::max(combo_->currentIndex(), 0));
    }

private:
    QComboBox* combo_;
};

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const std::string& text) {
    auto* button = new QPushButton(ToQString(text), parent);
    button->setObjectName(name);
    // Buttons in a dialog are auto-default otherwise, and Enter would press the focused one
    // instead of OK.
    button->setAutoDefault(false);
    return button;
}

OKCancel MakeOKCancel(QDialog* dialog, std::function<void()> onOK, const char* okName, const std::string& cancelText) {
    OKCancel buttons{MakeButton(dialog, okName, "OK"), MakeButton(dialog, "CancelButton", cancelText)};
    buttons.ok->setDefault(true);
    // A given onOK replaces accept, so it must close the dialog itself.
    if (onOK) {
        QObject::connect(buttons.ok, &QPushButton::clicked, dialog, std::move(onOK));
    } else {
        QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QComboBox* MakeListComboBox(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    for (const auto& item : items) combo->addItem(ToQString(item));
    if (combo->count() > 0) combo->setCurrentIndex(0);
    return combo;
}

QComboBox* MakeStrictComboBox(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    QComboBox* combo = MakeListComboBox(parent, name, items);
    // Must precede the validator and the connection below, as a combo box has a line edit only
    // while editable.
    combo->setEditable(true);
    // Enter would otherwise add the typed text as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setValidator(new ItemValidator(combo));
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo] {
        const int at = combo->findText(combo->currentText());
        if (at >= 0) {
            // Typing an item's text does not by itself guarantee that it is the selected index,
            // which callers may read.
            combo->setCurrentIndex(at);
        } else {
            combo->setEditText(combo->itemText(std::max(combo->currentIndex(), 0)));
        }
    });
    return combo;
}

void FillList(QListWidget& list, const std::vector<std::string>& items) {
    list.clear();
    for (const auto& item : items) list.addItem(ToQString(item));
}

std::vector<int> SelectedRows(const QTableWidget& grid) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) rows.push_back(index.row());
    // unique removes only neighbouring duplicates, hence the sort: cells in rows 3, 1, 3 become 1,
    // 3, 3 and then 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<int> SelectedRows(const QListWidget& list) {
    std::vector<int> rows;
    for (const QListWidgetItem* item : list.selectedItems()) rows.push_back(list.row(item));
    // Selected items need not come in row order. Each item has one row, so there are no duplicates
    // to remove.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QTableWidgetItem* ReadOnlyItem(const std::string& text) {
    auto* item = new QTableWidgetItem(ToQString(text));
    // Clears only the edit flag; the cell can still be selected.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace velmarik::operationform
