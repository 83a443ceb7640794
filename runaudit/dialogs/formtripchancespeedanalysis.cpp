/*
 * Rates how fast one chosen station can be reached from each other station, or the reverse, in a
 * table with a row per station. OnAnalysis runs one full-day trip search per row on a single
 * shared search object and writes the number of riding chances and the maximum, minimum and mean
 * speeds before the next row's search starts. The radio buttons decide only which end of the trip
 * the chosen station takes. Changing them or the station leaves the table as it is until the next
 * run.
 */
#include "runaudit/dialogs/formtripchancespeedanalysis.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "utilkit/textformat.h"

namespace velmarik {

using qt::ToQString;

namespace {

// Stands in a cell that has no figure to show.
constexpr const char* kNoValue = "----";

}  // namespace

FormTripChanceSpeedAnalysis::FormTripChanceSpeedAnalysis(ChartCoreInterface& dgInfoIntfc,
                                                         TempChartCoreInterface& tempDgInfoIntfc, QWidget* parent)
    : QDialog(parent),
      dgInfoIntfc_(dgInfoIntfc),
      tripanalysis_(std::make_unique<TripAnalysis>(dgInfoIntfc, tempDgInfoIntfc)) {
    setWindowTitle(ToQString("乗車機会速度分析"));
    setModal(true);
    // The searches of one "分析" share what they learn about the trains; the diagram does not change
    // while the dialog is open.
    tripanalysis_->SetKeepTrainDataBetweenSearches(true);

    auto* group = new QGroupBox(ToQString("駅設定"), this);
    TargetRadioButton_ = new QRadioButton(ToQString("目標駅"), group);
    TargetRadioButton_->setObjectName("TargetRadioButton");
    TargetRadioButton_->setChecked(true);
    StartRadioButton_ = new QRadioButton(ToQString("開始駅"), group);
    StartRadioButton_->setObjectName("StartRadioButton");
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(TargetRadioButton_);
    radios->addWidget(StartRadioButton_);
    label1_ = MakeResultLabel("label1", "目標駅", this);
    // Watching one button is enough: the two exclude each other, so this one toggles whichever is
    // clicked. The label was created with the text for the initial choice, which was made before
    // this connection.
    connect(TargetRadioButton_, &QRadioButton::toggled, this,
            [this] { label1_->setText(ToQString(IsTargetSelection() ? "目標駅" : "開始駅")); });

    // The same list fills the combo box and the table, so OnAnalysis can recognise the chosen
    // station's own row by comparing names.
    const std::vector<std::string> names = dgInfoIntfc_.GetAllStationNames();
    StationsComboBox_ = new QComboBox(this);
    StationsComboBox_->setObjectName("StationsComboBox");
    for (const std::string& s : names) StationsComboBox_->addItem(ToQString(s));
    if (StationsComboBox_->count() > 0) StationsComboBox_->setCurrentIndex(0);
    auto* analyse = new QPushButton(ToQString("分析"), this);
    analyse->setObjectName("AnalysisButton");
    connect(analyse, &QPushButton::clicked, this, &FormTripChanceSpeedAnalysis::OnAnalysis);

    // OnAnalysis uses the items in columns 0 to 4 of each row without a null check, so the grid
    // must already hold an item in every cell.
    dataGridView1_ = MakeResultGrid("dataGridView1", {"駅名", "乗車機会数", "最大(km/h)", "最小(km/h)", "平均(km/h)"},
                                    {120, 90, 95, 95, 95}, names, this);

    auto* top = new QHBoxLayout;
    top->addWidget(group);
    top->addWidget(label1_);
    top->addWidget(StationsComboBox_, 1);
    top->addWidget(analyse);
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dataGridView1_, 1);
    layout->addLayout(buttons);
    resize(560, 480);
}

// TripAnalysis is complete here but only declared in the header, so the unique_ptr member has to
// be destroyed from this file.
FormTripChanceSpeedAnalysis::~FormTripChanceSpeedAnalysis() = default;

bool FormTripChanceSpeedAnalysis::IsTargetSelection() const { return TargetRadioButton_->isChecked(); }

void FormTripChanceSpeedAnalysis::OnAnalysis() {
    // An empty station list leaves no current index and nothing to search.
    if (StationsComboBox_->currentIndex() < 0) return;
    targetstnname_ = qt::FromQString(StationsComboBox_->currentText());
    const bool bTarget = IsTargetSelection();
    qt::QtBusyIndicator busy(this);
    WaitCursorScope wait(busy);
    for (int r = 0; r < dataGridView1_->rowCount(); ++r) {
        const std::string s = qt::FromQString(dataGridView1_->item(r, 0)->text());
        // The default black also resets cells that an earlier run had coloured, for instance when
        // a speed gives way to the placeholder.
        auto set = [this, r](int column, const std::string& text, Color color = Color::FromRgb(0, 0, 0)) {
            QTableWidgetItem* item = dataGridView1_->item(r, column);
            item->setText(ToQString(text));
            item->setForeground(QColor(color.r, color.g, color.b));
        };
        // A station has no trip to itself, so its row gets placeholders in columns 1 to 4 and no
        // search is run.
        if (s == targetstnname_) {
            for (int c = 1; c < 5; ++c) set(c, kNoValue);
            continue;
        }
        // In target mode the trip runs from the row's station to the chosen one, otherwise the
        // other way round. Both searches are based on departure time and cover 0:00 to 24:00.
        if (bTarget) tripanalysis_->StartAnalysis(true, s, targetstnname_, 0, 0, 24, 0);
        else tripanalysis_->StartAnalysis(true, targetstnname_, s, 0, 0, 24, 0);
        const int n = tripanalysis_->GetTripCount();
        set(1, std::to_string(n));
        // The speeds are shown only from two riding chances upwards. With one, the row shows 1
        // followed by three placeholders.
        if (n < 2) {
            for (int c = 2; c < 5; ++c) set(c, kNoValue);
            continue;
        }
        // The order matches the columns: maximum, minimum and mean go to columns 2, 3 and 4
        // through 2 + i.
        const float speeds[] = {tripanalysis_->GetMaximumTripChanceSpeed(), tripanalysis_->GetMinimumTripChanceSpeed(),
                                tripanalysis_->GetMeanTripChanceSpeed()};
        for (int i = 0; i < 3; ++i) {
            // Coloured by the score of the number as shown.
            const std::string text = textformat::FormatFixed(speeds[i], 3);
            // The text is parsed back so that a speed just under a limit is judged as displayed:
            // 59.99996 appears as 60.000 and is scored as 60. Scores below 0.5 turn red and those
            // from 0.5 to below 0.8 orange; from 0.8 the default colour is used.
            const float score =
                tripanalysis_->GetScoreOfTripChanceSpeed(*textformat::ParseFloat(text), targetstnname_, s);
            set(2 + i, text,
                score < 0.5f ? Color::FromRgb(255, 0, 0) : score < 0.8f ? Color::FromRgb(255, 165, 0) : Color{});
        }
    }
}

}  // namespace velmarik
