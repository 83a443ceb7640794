/*
 * Counts the trains at a chosen station of a chosen line, shows them in a table and writes them to
 * a CSV file. Choosing a line fills the station list, and the execute button passes both list
 * positions to TrainCount. The result is kept in rows_, which feeds the table and the export
 * alike. The export therefore writes the last count, even if another line or station has been
 * chosen since.
 */
#include "chartcore/dialogs/formtraincount.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "utilkit/cp932file.h"
#include "utilkit/ports/filedialog.h"

namespace velmarik {

using qt::ToQString;

namespace {
constexpr const char* kExportFilter = "CSV形式(*.csv)|*.csv";
}  // namespace

FormTrainCount::FormTrainCount(ChartCoreInterface& dgInfoIntfc, QWidget* parent)
    : QDialog(parent), core_(dgInfoIntfc) {
    setWindowTitle(ToQString("列車数カウント"));
    setModal(true);
    resize(680, 460);

    lineNameComboBox_ = new QComboBox(this);
    lineNameComboBox_->setObjectName("LineNameComboBox");
    // The lines are added in the order of GetLineInfoList, since the list index is later used as
    // the line ID.
    for (const auto& line : core_.GetLineInfoList()) lineNameComboBox_->addItem(ToQString(line->Name()));
    // Qt has selected the first line while filling. Clearing that before the signal is connected
    // opens the dialog with no line and an empty station list, and picking even the first line
    // then counts as a change.
    lineNameComboBox_->setCurrentIndex(-1);
    stationNameComboBox_ = new QComboBox(this);
    stationNameComboBox_->setObjectName("StationNameComboBox");
    connect(lineNameComboBox_, &QComboBox::currentIndexChanged, this, &FormTrainCount::OnLineChanged);

    auto* execute = new QPushButton(ToQString("実行"), this);
    execute->setObjectName("ExecuteButton");
    connect(execute, &QPushButton::clicked, this, &FormTrainCount::OnExecute);

    dataGridView1_ = new QTableWidget(this);
    dataGridView1_->setObjectName("dataGridView1");
    dataGridView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataGridView1_->verticalHeader()->setVisible(false);
    dataGridView1_->verticalHeader()->setDefaultSectionSize(22);
    const std::vector<std::string> headers = TrainCount::ColumnHeaders();
    dataGridView1_->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const std::string& h : headers) labels << ToQString(h);
    dataGridView1_->setHorizontalHeaderLabels(labels);
    // One width for each column. The column count comes from ColumnHeaders, so a header added
    // there needs an entry here too; with seven columns the sum is 50 + 6 * 90 = 590, within the
    // dialog's 680.
    const int widths[] = {50, 90, 90, 90, 90, 90, 90};
    for (int c = 0; c < dataGridView1_->columnCount(); ++c) dataGridView1_->setColumnWidth(c, widths[c]);

    auto* exportButton = new QPushButton(ToQString("CSV出力"), this);
    exportButton->setObjectName("CSVExport");
    connect(exportButton, &QPushButton::clicked, this, &FormTrainCount::OnCSVExport);
    auto* close = new QPushButton(ToQString("閉じる"), this);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* choice = new QFormLayout;
    choice->addRow(ToQString("路線"), lineNameComboBox_);
    choice->addRow(ToQString("駅名"), stationNameComboBox_);
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addWidget(execute, 0, Qt::AlignBottom);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dataGridView1_);
    layout->addLayout(buttons);
}

void FormTrainCount::OnLineChanged(int index) {
    stationNameComboBox_->clear();
    const std::vector<std::string>* names = core_.GetStationNamesForThisLineID(index);
    // Without names for this index the station list stays empty, its index is -1 and OnExecute
    // counts nothing.
    if (!names) return;
    for (const std::string& name : *names) stationNameComboBox_->addItem(ToQString(name));
    if (!names->empty()) stationNameComboBox_->setCurrentIndex(0);
}

void FormTrainCount::OnExecute() {
    // Table and rows_ are emptied before the choice is checked, so that after an incomplete choice
    // neither the screen nor an export still holds the previous count.
    dataGridView1_->setRowCount(0);
    rows_.clear();
    const int line = lineNameComboBox_->currentIndex();
    const int station = stationNameComboBox_->currentIndex();
    if (line < 0 || station < 0) return;
    rows_ = TrainCount(core_).Count(line, station);
    // The rows must exist before setItem is called, as the table does not grow by itself. It takes
    // ownership of each item.
    dataGridView1_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const std::vector<std::string> cells = TrainCount::GetCells(rows_[static_cast<std::size_t>(r)]);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            dataGridView1_->setItem(r, c, new QTableWidgetItem(ToQString(cells[static_cast<std::size_t>(c)])));
    }
}

void FormTrainCount::OnCSVExport() {
    const auto path = core_.Files().ChooseFileToSave("", kExportFilter, "");
    // No path means that no file was chosen, and the export ends without a message.
    if (!path) return;
    // A character Shift-JIS cannot hold is named, and nothing is written.
    const cp932::WriteResult written = cp932::WriteAllText(*path, TrainCount::ToCsv(rows_));
    if (!written.ok()) core_.Messages().ShowError(written.error);
}

}  // namespace velmarik
