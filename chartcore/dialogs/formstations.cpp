/*
 * Edits the stations of several lines in a table that shows one line at a time. The editor holds
 * the data and the table is only a view of it: each action changes the editor first, and then the
 * table is filled again or the one cell is corrected. A user's cell edit arrives through
 * itemChanged, so table signals are blocked whenever the code itself writes cells. The line list,
 * the message port and the file port are held by reference and must outlive the dialog.
 */
#include "chartcore/dialogs/formstations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/dialogs/formstationmodification.h"
#include "qt/qtports.h"
#include "utilkit/cp932file.h"
#include "utilkit/ports/filedialog.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

namespace {

using Column = StationGridEditor::Column;

// The list columns are edited by choosing one of their labels.
class LabelListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* box = new QComboBox(parent);
        // The box is not editable, so these columns can only receive one of the labels.
        for (const std::string& label : Labels(index.column())) box->addItem(ToQString(label));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a text that is not a label; the box then opens with nothing
        // chosen, and setModelData leaves the cell alone unless a choice is made.
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // Writing to the model makes the table raise itemChanged, so a chosen label reaches the
        // editor by the same path as typed text.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText());
    }

private:
    // One delegate serves three columns: the line type has its own labels, while arrival and
    // departure share the show labels.
    static const std::vector<std::string>& Labels(int column) {
        return column == Column::LineTypeColumn ? kStationLineTypeLabels : kShowLabels;
    }
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(ToQString(text), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

FormStations::FormStations(LineList& lines, IMessageBox& messages, IFileDialog& files, QWidget* parent)
    : QDialog(parent), lines_(lines), editor_(lines), messages_(messages), files_(files) {
    setWindowTitle(ToQString("駅情報"));
    setModal(true);

    lineCombo_ = new QComboBox(this);
    lineCombo_->setObjectName("LineComboBox");
    lineCombo_->setMinimumWidth(200);
    for (const std::string& name : editor_.GetLineNames()) lineCombo_->addItem(ToQString(name));
    lineCombo_->setCurrentIndex(0);

    grid_ = new QTableWidget(0, 8, this);
    grid_->setObjectName("dataGridView1");
    // Headers, names and widths are all indexed by column and must keep the order of
    // StationGridEditor::Column and of the cells in a StationGridRow.
    const char* headers[] = {"ID", "駅名", "距離", "到着時刻", "出発時刻", "線種", "駅種別", "配線図"};
    const char* names[] = {"ID", "StnName", "StnDistance", "Arrival", "Departure", "LineType", "StationType", "StnDrawing"};
    for (int c = 0; c < 8; ++c) {
        auto* header = new QTableWidgetItem(ToQString(headers[c]));
        header->setData(Qt::UserRole, QString::fromLatin1(names[c]));
        grid_->setHorizontalHeaderItem(c, header);
    }
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // setItemDelegateForColumn does not take ownership; the delegate is deleted with grid_, its
    // parent.
    auto* lists = new LabelListDelegate(grid_);
    for (int c : {Column::Arrival, Column::Departure, Column::LineTypeColumn}) grid_->setItemDelegateForColumn(c, lists);
    const int widths[] = {40, 140, 70, 80, 80, 90, 110, 200};
    for (int c = 0; c < 8; ++c) grid_->setColumnWidth(c, widths[c]);

    auto* add = MakeButton(this, "AddButton", "追加");
    deleteButton_ = MakeButton(this, "DeleteButton", "削除");
    auto* sort = MakeButton(this, "SortButton", "並べ替え");
    auto* allMod = MakeButton(this, "AllModButton", "一括編集");
    auto* csv = MakeButton(this, "CSVImportButton", "CSV入力");
    drawingButton_ = MakeButton(this, "StationDrawingButton", "配線図設定");
    auto* ok = MakeButton(this, "OkButton", "OK");
    // Enter belongs to the grid's cell editing, not to closing the dialog.
    for (QPushButton* b : {add, deleteButton_, sort, allMod, csv, drawingButton_, ok}) b->setAutoDefault(false);
    auto* cancel = MakeButton(this, "CancelButton", "キャンセル");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQString("路線選択"), this));
    top->addWidget(lineCombo_);
    top->addStretch();
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {add, deleteButton_, sort, allMod, csv, drawingButton_}) tools->addWidget(b);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(tools);
    layout->addLayout(buttons);
    resize(900, 520);

    // Connected only after the list is filled, so building the dialog does not trigger it and the
    // first fill is the explicit call at the end. GetRows takes no line argument, so the editor's
    // page has to change before the table is filled again.
    connect(lineCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        editor_.SetCurPageID(index);
        UpdateGridView();
    });
    connect(grid_, &QTableWidget::itemChanged, this, &FormStations::OnCellChanged);
    connect(grid_, &QTableWidget::cellClicked, this, &FormStations::OnCellClicked);
    // This signal and the next are both needed: Delete depends on the current row and the drawing
    // button on the selected cells, and with the keyboard one can change without the other.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(add, &QPushButton::clicked, this, &FormStations::OnAdd);
    connect(deleteButton_, &QPushButton::clicked, this, &FormStations::OnDelete);
    connect(sort, &QPushButton::clicked, this, &FormStations::OnSort);
    connect(allMod, &QPushButton::clicked, this, &FormStations::OnAllMod);
    connect(csv, &QPushButton::clicked, this, &FormStations::OnCSVImport);
    connect(drawingButton_, &QPushButton::clicked, this, &FormStations::OnStationDrawing);
    connect(ok, &QPushButton::clicked, this, &FormStations::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    UpdateGridView();
}

int FormStations::ResultCount() const { return static_cast<int>(lines_.size()); }

// The list keeps ownership; the pointer is good only as long as the list holds that line.
LineInfo* FormStations::GetLineInfo(int index) const {
    if (index < 0 || index >= ResultCount()) return nullptr;
    return lines_[static_cast<std::size_t>(index)].get();
}

void FormStations::UpdateGridView() {
    // Without this, each setItem would raise itemChanged and OnCellChanged would send the fill
    // back to the editor as if the user had typed it. The model's own signals still run, so the
    // view is redrawn.
    const QSignalBlocker block(grid_);
    const std::vector<StationGridRow> rows = editor_.GetRows();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const StationGridRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(ToQString(row.cells[static_cast<std::size_t>(c)]));
            // ID, station type and drawing are locked on every row. A junction row also locks the
            // rest except the distance: its name cell is grey and read-only, while the name cell
            // of a station can be edited.
            const bool readOnly = c == Column::ID || c == Column::StationTypeColumn || c == Column::StnDrawing ||
                                  (row.IsJunction() && c != Column::StnDistance);
            if (readOnly) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // A drawing path looks like a link because a click on it opens the picture
            // (OnCellClicked).
            if (c == Column::StnDrawing && !row.cells[Column::StnDrawing].empty()) {
                QFont f = item->font();
                f.setUnderline(true);
                item->setFont(f);
                item->setForeground(QColor(0, 0, 255));
            }
            if (row.IsJunction() && c != Column::StnDistance) item->setBackground(QColor(230, 230, 230));
            grid_->setItem(r, c, item);
        }
    }
    // The blocker has also silenced the current-cell and selection signals that changing the rows
    // may cause, so the buttons are updated by hand.
    UpdateButtons();
}

void FormStations::UpdateButtons() {
    const std::optional<int> row = CurrentRow();
    // Delete is off only while the current row is something other than a station. With no current
    // row it stays on, and OnDelete then returns without asking.
    deleteButton_->setEnabled(!row || editor_.RowKind(*row) == StationGridRow::Kind::Station);
    // This counts cells, not rows: two selected cells of the same station already turn the button
    // off.
    drawingButton_->setEnabled(grid_->selectedItems().size() == 1);
}

std::optional<int> FormStations::CurrentRow() const {
    const int row = grid_->currentRow();
    // A row counts as current only if it lies inside the table and its current cell holds an item,
    // so callers can pass the result straight to the editor.
    if (row < 0 || row >= grid_->rowCount() || !grid_->currentItem()) return std::nullopt;
    return row;
}

std::vector<int> FormStations::SelectedRows() const {
    // The set drops repeats and sorts upwards: selected cells in rows 3, 1 and 3 give 1, 3.
    std::set<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedIndexes()) rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

void FormStations::ShowCellError(const std::string& text) {
    messages_.Show(text, kStationCellCaption, MessageButtons::OK, MessageIcon::Error);
}

void FormStations::OnCellChanged(QTableWidgetItem* item) {
    const int row = item->row();
    const int column = item->column();
    const std::string text = FromQString(item->text());
    // A problem only shows a message. The text still goes to the editor, and what the station
    // holds afterwards is read back to decide what the cell shows.
    if (auto problem = editor_.ValidateCell(row, column, text)) ShowCellError(*problem);
    editor_.ModifyThisCellValue(row, column, text);
    // A name the line already has, or a distance that is no number, is not taken: the cell
    // shows again what the station keeps.
    const StationGridRow shown = editor_.GetRows()[static_cast<std::size_t>(row)];
    // If the station keeps 1.5 and "abc" was typed as the distance, kept is "1.5" and differs from
    // the item, so the cell goes back to 1.5.
    const QString kept = ToQString(shown.cells[static_cast<std::size_t>(column)]);
    if ((column == Column::StnName || column == Column::StnDistance) && item->text() != kept) {
        // Putting the kept text back would otherwise raise itemChanged again and run this method a
        // second time.
        const QSignalBlocker block(grid_);
        item->setText(kept);
    }
}

void FormStations::OnCellClicked(int row, int column) {
    if (column != Column::StnDrawing) return;
    const StationGridRow shown = editor_.GetRows()[static_cast<std::size_t>(row)];
    // The reference points into shown, a local copy of the row, which lives until the modal window
    // has closed.
    const std::string& path = shown.cells[Column::StnDrawing];
    if (path.empty()) return;
    FormStationDrawing drawing(shown.cells[Column::StnName], path, this);
    drawing.setModal(true);
    drawing.exec();
}

void FormStations::OnAdd() {
    const int row = editor_.AddStation(CurrentRow());
    UpdateGridView();
    // The table has to contain the new row before its cell can become current. With the name cell
    // current, the user can start typing at once, since any key opens an edit.
    grid_->setCurrentCell(row, Column::StnName);
}

void FormStations::OnDelete() {
    if (!CurrentRow() || !messages_.ConfirmDelete(kDeleteStationsQuestion)) return;
    // All rows with a selected cell are handed over, not only the current row that decided whether
    // the button was enabled.
    editor_.DeleteRows(SelectedRows());
    UpdateGridView();
}

void FormStations::OnSort() {
    editor_.Sort();
    UpdateGridView();
}

void FormStations::OnAllMod() {
    // The form opens on the default values, not on those of the selected stations, so OK passes on
    // all four settings, including the ones the user did not touch.
    FormStationModification form({}, this);
    if (form.exec() != QDialog::Accepted) return;
    editor_.ModifyRows(SelectedRows(), form.Values());
    UpdateGridView();
}

void FormStations::OnCSVImport() {
    // The question comes before the file choice, so a refusal or a cancelled choice leaves the
    // stations as they are.
    if (!messages_.ConfirmDelete(kStationCsvQuestion)) return;
    const auto path = files_.ChooseFileToOpen("", kStationCsvFilter);
    if (!path) return;
    const StationGridEditor::CsvFileOutcome outcome = editor_.ImportCsvFile(*path);
    if (outcome.error) {
        messages_.ShowError(*outcome.error);
        return;
    }
    UpdateGridView();
    // An import without a file error can still have something to report. The table is filled
    // first, so the result is already visible behind the message.
    const std::string report = FormatStationCsvReport(outcome.report);
    if (!report.empty()) messages_.Show(report, "エラー", MessageButtons::OK, MessageIcon::Warning);
}

void FormStations::OnStationDrawing() {
    // The row is taken before the file window opens, so the path goes to the station that was
    // current when the button was pressed.
    const std::optional<int> row = CurrentRow();
    const auto path = files_.ChooseFileToOpen("", kStationDrawingFilter);
    if (!path) return;
    if (!cp932::FileExists(*path)) {
        messages_.ShowError(kFileMissingMessage);
        return;
    }
    // The table is filled again only when the editor reports that it took the path.
    if (row && editor_.SetDrawingPath(*row, *path)) UpdateGridView();
}

void FormStations::OnOK() {
    // A repeated name is shown and the dialog stays open on the edits, to be corrected or
    // cancelled; nothing is taken over until OK succeeds.
    if (auto duplicate = editor_.CheckForOK()) {
        messages_.ShowError(*duplicate);
        return;
    }
    accept();
}

}  // namespace velmarik
