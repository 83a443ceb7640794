/*
 * Shows the trains of one direction as columns of a table and lets the user move a group of them.
 * A move takes two steps: the move button hands the selected columns to TrainSequenceEditor, and
 * the next click on a cell gives the destination. The editor holds the order, and the table is
 * rebuilt from it when a move returns a column to select.
 */
#include "chartcore/dialogs/formtrainsequence.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "chartcore/dialogs/timetabletoolwidgets.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

FormTrainSequence::FormTrainSequence(bool bisdown, const LineList& lineInfoList, const TrainInfo& trnInfo,
                                     QWidget* parent)
    : QDialog(parent), editor_(bisdown, trnInfo) {
    (void)lineInfoList;  // the columns come from the trains' derived start and end stations
    setWindowTitle(ToQString("列車順序の編集"));
    setModal(true);
    resize(760, 300);

    dataGridView1_ = new QTableWidget(this);
    dataGridView1_->setObjectName("dataGridView1");
    dataGridView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataGridView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dataGridView1_->setSortingEnabled(false);
    dataGridView1_->verticalHeader()->setVisible(false);
    dataGridView1_->verticalHeader()->setDefaultSectionSize(22);
    connect(dataGridView1_, &QTableWidget::cellClicked, this, &FormTrainSequence::OnCellClicked);

    moveButton_ = new QPushButton(ToQString("移動"), this);
    moveButton_->setObjectName("MoveButton");
    connect(moveButton_, &QPushButton::clicked, this, &FormTrainSequence::OnMove);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataGridView1_);
    // AddOkCancelRow hands back the OK button through this pointer, and it is connected to
    // accept() below.
    QPushButton* ok = nullptr;
    QBoxLayout* buttons = timetabletools::AddOkCancelRow(*this, *layout, &ok);
    buttons->insertWidget(0, moveButton_);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateGridView(1);
    QApplication::restoreOverrideCursor();
}

// Column 0 holds the row labels, so train p stands in column p + 1: three trains make four
// columns, and the last is column 3. currentColumn counts in table columns as well.
void FormTrainSequence::UpdateGridView(int currentColumn) {
    const auto& labels = TrainSequenceEditor::RowLabels();
    const int count = editor_.GetTrainCount();
    // Removes the old items, headers and selection, but not the rows and columns, which are
    // therefore set again next.
    dataGridView1_->clear();
    dataGridView1_->setRowCount(static_cast<int>(labels.size()));
    dataGridView1_->setColumnCount(count + 1);
    QStringList headers{QString()};
    auto cell = [this](int row, int column, const std::string& text) {
        dataGridView1_->setItem(row, column, new QTableWidgetItem(ToQString(text)));
    };
    for (int r = 0; r < static_cast<int>(labels.size()); ++r) cell(r, 0, labels[static_cast<std::size_t>(r)]);
    for (int p = 0; p < count; ++p) {
        const TrainSequenceEditor::Column c = editor_.GetColumn(p);
        headers << ToQString(c.header);
        cell(0, p + 1, c.startStation);
        cell(1, p + 1, c.startTime);
        // Row 2 gets a label but no train data; it separates the start rows from the end rows.
        cell(3, p + 1, c.endTime);
        cell(4, p + 1, c.endStation);
    }
    dataGridView1_->setHorizontalHeaderLabels(headers);
    // Limits the column to the last train: 5 becomes 3 when there are three trains. Without trains
    // nothing is selected.
    if (count > 0) dataGridView1_->setCurrentCell(0, std::min(currentColumn, count));
}

void FormTrainSequence::OnMove() {
    // The selection lists cells, not columns. The set drops repeats and sorts, so cells in columns
    // 3, 2 and 3 again give 2, 3.
    std::set<int> columns;
    for (const QModelIndex& index : dataGridView1_->selectionModel()->selectedIndexes()) columns.insert(index.column());
    editor_.StartMove(std::vector<int>(columns.begin(), columns.end()));
    moveButton_->setEnabled(false);
}

void FormTrainSequence::OnCellClicked(int row, int column) {
    (void)row;
    // Outside a move a click only selects cells in the table.
    if (!editor_.IsMoving()) return;
    moveButton_->setEnabled(true);
    // Without a column from FinishMove, the table is left as it is.
    if (const auto current = editor_.FinishMove(column)) UpdateGridView(*current);
}

}  // namespace velmarik
