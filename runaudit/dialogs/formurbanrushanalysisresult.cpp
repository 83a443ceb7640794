/*
 * Shows one time band of a finished analysis as a coloured table. The constructor builds the grid
 * once, and FillGrid rewrites its value columns at the start and on each change of band. Red marks
 * a value whose score is 0, and dashes mark a value that does not exist. The analysis is held by
 * reference and queried on every refill, so it must outlive the dialog.
 */
#include "runaudit/dialogs/formurbanrushanalysisresult.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qt/qtports.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "utilkit/textformat.h"

namespace velmarik {

using qt::ToQString;

namespace {

constexpr const char* kNoValue = "----";

// The minutes of a span as the grid shows them (7.5).
std::string Minutes(TimeSpan s) { return textformat::FormatGeneral(s.TotalMinutes()); }

}  // namespace

FormUrbanRushAnalysisResult::FormUrbanRushAnalysisResult(UrbanRushAnalysis& analysis, QWidget* parent)
    : QDialog(parent), analysis_(analysis) {
    setWindowTitle(ToQString("混雑時間分析結果(都会路線)"));
    setModal(true);

    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName("comboBox1");
    comboBox1_->addItems({ToQString("朝"), ToQString("夕方")});
    comboBox1_->setCurrentIndex(0);

    const std::vector<std::string>& names = analysis_.StationNames();
    dataGridView1_ = MakeResultGrid("dataGridView1",
                                    {"駅名", "乗車機会数", "最大運転間隔(分)", "最小運転間隔(分)", "平均運転間隔(分)",
                                     "平均乗車機会速度(km/h)", "減速率(%)"},
                                    {120, 90, 85, 85, 85, 105, 80}, names, this);
    // Connected only after the index is set and the grid exists, so FillGrid cannot run on a null
    // grid; the first fill is the explicit call at the end.
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQString("時間帯"), this));
    top->addWidget(comboBox1_);
    top->addStretch();
    QHBoxLayout* buttons = MakeButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dataGridView1_, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    FillGrid();
}

void FormUrbanRushAnalysisResult::FillGrid() {
    // Depends on the order of the combo box entries: index 0 is the morning.
    const bool bmorning = comboBox1_->currentIndex() == 0;
    const std::vector<std::string>& names = analysis_.StationNames();
    const QColor black(0, 0, 0), red(255, 0, 0);
    for (int i = 0; i < dataGridView1_->rowCount(); ++i) {
        // Writes into the items MakeResultGrid created, so each value cell must already have one.
        auto set = [this, i, &black](int column, const std::string& text, const QColor& color) {
            QTableWidgetItem* item = dataGridView1_->item(i, column);
            item->setText(ToQString(text));
            item->setForeground(text == kNoValue ? black : color);
        };
        // Items survive a change of band, so the row is reset first. Otherwise a station with five
        // trips in the morning and one in the evening would keep its morning intervals.
        for (int c = 1; c < 7; ++c) set(c, kNoValue, black);
        // The row number doubles as the station index. The central station's own row stays dashed.
        if (i == analysis_.nTargetStationID()) continue;
        const int n = analysis_.GetTripCount(bmorning, i);
        set(1, std::to_string(n), black);
        // An interval needs two trips, so with 0 or 1 only the count is shown.
        if (n <= 1) continue;
        const TimeSpan spans[] = {analysis_.GetMaximumTripChanceSpan(bmorning, i),
                                  analysis_.GetMinimumTripChanceSpan(bmorning, i),
                                  analysis_.GetMeanTripChanceSpan(bmorning, i)};
        for (int k = 0; k < 3; ++k) {
            // Scoring takes whole seconds while the text uses the full span: a mean of 450.5 s is
            // scored as 450 s.
            const TimeSpan whole = TimeSpan::FromSeconds(spans[k].Ticks() / TimeSpan::TicksPerSecond);
            set(2 + k, Minutes(spans[k]), UrbanRushAnalysis::GetScoreOfTripChanceSpan(whole) == 0.0f ? red : black);
        }
        const float speed = analysis_.GetMeanTripChanceSpeed(bmorning, i);
        set(5, textformat::FormatGeneral(speed),
            analysis_.GetScoreOfTripChanceSpeed(speed, names[static_cast<std::size_t>(i)]) == 0.0f ? red : black);
        const float rate = analysis_.GetSpeedDownRatio(bmorning, i);
        // -1 means there is no ratio, and the dashes stay. The exact comparison needs precisely
        // that value to be returned.
        if (rate != -1.0f)
            set(6, textformat::FormatGeneral(rate), UrbanRushAnalysis::GetScoreOfSpeedDownRatio(rate, i) == 0.0f ? red : black);
    }
}

}  // namespace velmarik
