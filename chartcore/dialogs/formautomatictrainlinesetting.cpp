/*
 * Shows the values held by editor_ in a four-column grid and hands the user's edits back to it.
 * Picking a line calls SelectLine and then FillGrid, which builds the rows anew. Edits through a
 * cell, a track button or the bulk dialog change the editor first, and RefreshRows then rewrites
 * the texts from it. Both fill methods raise filling_ while they write, because the grid reports
 * their own changes through cellChanged just as it reports the user's.
 */
#include "chartcore/dialogs/formautomatictrainlinesetting.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "chartcore/dialogs/formautotrainmodification.h"
#include "chartcore/dialogs/operationformparts.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::FromQString;
using qt::ToQString;
using Column = AutomaticLineSettingEditor::Column;

namespace {

// The drop-down cells: the siding and exchange choices.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The exchange column gets one entry more, ahead of the two it shares with the siding column.
    // The same index thus stands for different texts in the two columns, which is why texts and
    // not indexes pass between cell and drop-down.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        if (index.column() == static_cast<int>(Column::Exchange)) combo->addItem(ToQString(kExchangeInvalid));
        combo->addItem(ToQString(kSidingImpossible));
        combo->addItem(ToQString(kSidingPossible));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // findText gives -1 for a text that is not in the list, and max turns that into 0, the
        // first entry. Without it the box would open with nothing chosen and could write an empty
        // text back. An exchange cell holding kSidingPossible opens at index 2.
        combo->setCurrentIndex(std::max(combo->findText(index.data().toString()), 0));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Writing to the model makes the grid emit cellChanged, so the choice reaches the editor
        // through OnCellChanged.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

}  // namespace

FormAutomaticTrainLineSetting::FormAutomaticTrainLineSetting(const LineList& lines, const AutomaticTrainInfo& settings,
                                                             IMessageBox& messages, QWidget* parent)
    : QDialog(parent), editor_(lines, settings), messages_(messages) {
    setWindowTitle(ToQString("自動列車追加 - 路線"));
    setModal(true);

    std::vector<std::string> names;
    // A null line still gets an entry, with an empty name, so that the index in the box stays the
    // position in lines that SelectLine is given.
    for (const auto& line : lines) names.push_back(line ? line->Name() : std::string());
    lineComboBox_ = MakeListComboBox(this, "LineComboBox", names);
    // Connected after the names are in the box: grid_ is still null here, and FillGrid would use
    // it.
    connect(lineComboBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        editor_.SelectLine(index);
        FillGrid();
    });

    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName("dataGridView1");
    grid_->setHorizontalHeaderLabels({ToQString("駅名"), ToQString("単線/複線"), ToQString("待避"), ToQString("交換")});
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid does not take ownership of a column delegate, so each one gets the grid as its
    // parent and is deleted with it.
    grid_->setItemDelegateForColumn(static_cast<int>(Column::Siding), new ChoiceDelegate(grid_));
    grid_->setItemDelegateForColumn(static_cast<int>(Column::Exchange), new ChoiceDelegate(grid_));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
    connect(grid_, &QTableWidget::cellChanged, this, &FormAutomaticTrainLineSetting::OnCellChanged);

    auto* tracks = new QGroupBox(ToQString("単線/複線"), this);
    QPushButton* single = MakeButton(tracks, "SingleButton", "単線");
    QPushButton* twin = MakeButton(tracks, "DoubleButton", "複線");
    QPushButton* four = MakeButton(tracks, "FourTracksButton", "複々線");
    connect(single, &QPushButton::clicked, this, [this] { OnTrackButton(1); });
    connect(twin, &QPushButton::clicked, this, [this] { OnTrackButton(2); });
    connect(four, &QPushButton::clicked, this, [this] { OnTrackButton(4); });
    auto* tracksLayout = new QVBoxLayout(tracks);
    for (QWidget* b : {single, twin, four}) tracksLayout->addWidget(b);
    auto* others = new QGroupBox(ToQString("その他項目"), this);
    QPushButton* all = MakeButton(others, "AllModButton", "一括編集");
    connect(all, &QPushButton::clicked, this, &FormAutomaticTrainLineSetting::OnAllModification);
    (new QVBoxLayout(others))->addWidget(all);

    const OKCancel buttons = MakeOKCancel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQString("路線"), this));
    top->addWidget(lineComboBox_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(tracks);
    side->addWidget(others);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
    resize(460, 560);
    FillGrid();
}

void FormAutomaticTrainLineSetting::FillGrid() {
    // The flag is a plain bool, not a counter, and RefreshRows lowers it itself. RefreshRows
    // therefore comes last, when columns 1 to 3 of every row have the items it writes to without a
    // null check.
    filling_ = true;
    grid_->setRowCount(editor_.RowCount());
    for (int r = 0; r < editor_.RowCount(); ++r) {
        grid_->setItem(r, 0, ReadOnlyItem(editor_.StationName(r)));
        // Read-only, because the track count is changed through the three buttons and not by
        // typing.
        QTableWidgetItem* sign = ReadOnlyItem({});
        sign->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, 1, sign);
        grid_->setItem(r, 2, new QTableWidgetItem);
        grid_->setItem(r, 3, new QTableWidgetItem);
    }
    filling_ = false;
    RefreshRows();
}

void FormAutomaticTrainLineSetting::RefreshRows() {
    filling_ = true;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        for (Column c : {Column::SingleOrMultiple, Column::Siding, Column::Exchange})
            grid_->item(r, static_cast<int>(c))->setText(ToQString(editor_.CellText(r, c)));
    }
    filling_ = false;
}

void FormAutomaticTrainLineSetting::OnCellChanged(int row, int column) {
    // Texts written by FillGrid and RefreshRows end here; otherwise each of them would be sent
    // back to the editor as an edit.
    if (filling_) return;
    if (column != static_cast<int>(Column::Siding) && column != static_cast<int>(Column::Exchange)) return;
    const auto message = editor_.SetCell(row, static_cast<Column>(column), FromQString(grid_->item(row, column)->text()));
    if (message) messages_.ShowError(*message);
    // Runs after a refusal too, so that the cell shows what the editor holds and not the refused
    // text.
    RefreshRows();
}

void FormAutomaticTrainLineSetting::OnTrackButton(int count) {
    // A returned message means refusal: it is shown and the grid is left as it is. No message
    // means the counts were taken and the rows are redrawn.
    if (const auto message = editor_.SetTrackCount(SelectedRows(*grid_), count)) {
        messages_.ShowError(*message);
        return;
    }
    RefreshRows();
}

void FormAutomaticTrainLineSetting::OnAllModification() {
    FormAutoTrainModification form(this);
    if (form.exec() != QDialog::Accepted) return;
    // The dialog is modal, so the selection read here is still the one the user made before
    // opening it.
    editor_.ModifyRows(SelectedRows(*grid_), form.Siding(), form.Exchange());
    RefreshRows();
}

}  // namespace velmarik
