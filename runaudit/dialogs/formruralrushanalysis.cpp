/*
 * Shows a grid with one row per station, in which the user ticks the stations with a high school
 * and picks their target times, and turns it into settings. The tick governs the rest of its row:
 * the delegate opens a time cell only when it is set, and clearing it wipes both times. On the
 * button, OnAnalyze collects the grid through Rows, has RuralRushSettings::FromRows convert it,
 * and closes the dialog only if that gives a result.
 */
#include "runaudit/dialogs/formruralrushanalysis.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::ToQString;

namespace {

// The drop-down cells of the two time columns; a row without a high school refuses the edit.
class TargetTimeDelegate : public QStyledItemDelegate {
public:
    TargetTimeDelegate(QStringList items, IMessageBox& messages, QObject* parent)
        : QStyledItemDelegate(parent), items_(std::move(items)), messages_(messages) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The edited index is a time cell; the tick that allows the edit sits in the same row, in
        // the check column.
        const QModelIndex check = index.siblingAtColumn(FormRuralRushAnalysis::kCheckColumn);
        if (check.data(Qt::CheckStateRole).toInt() != Qt::Checked) {
            messages_.ShowError(kNoHighSchoolTimeMessage);
            // A null editor tells the view not to start editing, so the cell stays as it is.
            return nullptr;
        }
        auto* box = new QComboBox(parent);
        box->setObjectName("TargetTimeComboBox");
        box->addItems(items_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // A blank cell matches no entry and findText gives -1, so the first entry is preselected:
        // confirming a blank morning cell unchanged stores "7:30".
        const int at = box->findText(index.data().toString());
        box->setCurrentIndex(at >= 0 ? at : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The model receives the text itself, so Rows later hands over strings such as "7:40".
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList items_;
    IMessageBox& messages_;
};

}  // namespace

FormRuralRushAnalysis::FormRuralRushAnalysis(const std::vector<std::string>& stnnames, bool btotal,
                                             IMessageBox& messages, QWidget* parent)
    : QDialog(parent), btotal_(btotal), messages_(messages) {
    setWindowTitle(ToQString("混雑時間分析設定(地方路線)"));
    setModal(true);

    // Row r is station r of stnnames, an order that Rows keeps.
    dataGridView1_ = new QTableWidget(static_cast<int>(stnnames.size()), 4, this);
    dataGridView1_->setObjectName("dataGridView1");
    dataGridView1_->setHorizontalHeaderLabels(
        {ToQString("駅名"), ToQString("高校あり?"), ToQString("目標到着時刻"), ToQString("目標出発時刻")});
    dataGridView1_->verticalHeader()->setVisible(false);
    dataGridView1_->setColumnWidth(0, 120);
    dataGridView1_->setColumnWidth(kCheckColumn, 80);
    dataGridView1_->setColumnWidth(kMorningColumn, 100);
    dataGridView1_->setColumnWidth(kEveningColumn, 100);
    dataGridView1_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                    QAbstractItemView::EditKeyPressed);
    // The drop-downs replace the default text editor, which limits the times to these entries. The
    // view does not take ownership of a delegate, so the dialog is made its parent.
    dataGridView1_->setItemDelegateForColumn(
        kMorningColumn, new TargetTimeDelegate({"7:30", "7:40", "7:50", "8:00", "8:10"}, messages_, this));
    dataGridView1_->setItemDelegateForColumn(
        kEveningColumn, new TargetTimeDelegate({"15:30", "15:40", "15:50", "16:00"}, messages_, this));
    for (int r = 0; r < static_cast<int>(stnnames.size()); ++r) {
        auto* name = new QTableWidgetItem(ToQString(stnnames[static_cast<std::size_t>(r)]));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        dataGridView1_->setItem(r, 0, name);
        auto* check = new QTableWidgetItem;
        // The box can be ticked, but the cell takes no text.
        check->setFlags((check->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        check->setCheckState(Qt::Unchecked);
        dataGridView1_->setItem(r, kCheckColumn, check);
        // Empty items are needed even for blank times: item() returns null for a cell never set,
        // and both the untick handler and Rows use its result directly.
        dataGridView1_->setItem(r, kMorningColumn, new QTableWidgetItem);
        dataGridView1_->setItem(r, kEveningColumn, new QTableWidgetItem);
    }
    // Unticking a row empties its times.
    connect(dataGridView1_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Emptying the times raises itemChanged again for those cells; the column test ends those
        // nested calls at once.
        if (item->column() != kCheckColumn || item->checkState() == Qt::Checked) return;
        dataGridView1_->item(item->row(), kMorningColumn)->setText(QString());
        dataGridView1_->item(item->row(), kEveningColumn)->setText(QString());
    });

    auto* analyze = new QPushButton(ToQString("分析"), this);
    analyze->setObjectName("AnalyzeButton");
    analyze->setDefault(true);
    connect(analyze, &QPushButton::clicked, this, &FormRuralRushAnalysis::OnAnalyze);
    QHBoxLayout* buttons = MakeButtonRow(this, {analyze});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataGridView1_, 1);
    layout->addLayout(buttons);
    resize(460, 420);
}

// Returns every row, unticked ones included, with an empty string for a time not chosen. Sorting
// out the rows that matter is left to the conversion.
std::vector<RuralRushSettingsRow> FormRuralRushAnalysis::Rows() const {
    std::vector<RuralRushSettingsRow> rows;
    for (int r = 0; r < dataGridView1_->rowCount(); ++r) {
        RuralRushSettingsRow row;
        row.stnname = qt::FromQString(dataGridView1_->item(r, 0)->text());
        row.bHighSchool = dataGridView1_->item(r, kCheckColumn)->checkState() == Qt::Checked;
        row.morningtime = qt::FromQString(dataGridView1_->item(r, kMorningColumn)->text());
        row.eveningtime = qt::FromQString(dataGridView1_->item(r, kEveningColumn)->text());
        rows.push_back(std::move(row));
    }
    return rows;
}

void FormRuralRushAnalysis::OnAnalyze() {
    // Each press replaces the earlier settings. When no settings result, the message is shown and
    // the dialog stays open with the grid intact, so the user can complete it and press again.
    settings_ = RuralRushSettings::FromRows(Rows());
    if (!settings_) {
        messages_.ShowError(kNoHighSchoolMessage);
        return;
    }
    accept();
}

}  // namespace velmarik
