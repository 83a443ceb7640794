#include "runaudit/analyses/stoptimeanalysis.h"

#include <gtest/gtest.h>

#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/stoptimeanalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using namespace testdiagram;
using velmarik::testing::RecordingCanvas;
using Kind = TrainContactType;
using Strings = std::vector<std::string>;

struct ScoreCase {
    const char* table;  // "before", "after" or "stop"
    Kind kind;
    bool urban;
    TimeSpan span;
    float score;
};

class ScoreBands : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreBands, BandBoundaries) {
    const ScoreCase& c = GetParam();
    const std::string t = c.table;
    const float got = t == "before"  ? StopTimeAnalysis::GetScoreOfBeforeTimeSpan(c.span, c.urban, c.kind)
                      : t == "after" ? StopTimeAnalysis::GetScoreOfAfterTimeSpan(c.span, c.urban, c.kind)
                                     : StopTimeAnalysis::GetScoreOfStopTime(c.span, c.urban, c.kind);
    EXPECT_EQ(got, c.score) << t << " " << static_cast<int>(c.kind) << " " << c.span.TotalSeconds();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreBands,
    ::testing::Values(
        ScoreCase{"before", Kind::SingleSidingType, true, TimeSpan(0, 1, 29), 1.0f},
        ScoreCase{"before", Kind::SingleSidingType, true, TimeSpan(0, 1, 30), 0.9f},
        ScoreCase{"before", Kind::DoubleSidingType, true, TimeSpan(0, 0, 39), 0.0f},
        ScoreCase{"before", Kind::TripleSidingType, true, TimeSpan(0, 6, 0), 0.0f},
        ScoreCase{"before", Kind::SingleSidingType, false, TimeSpan(0, 2, 29), 1.0f},
        ScoreCase{"before", Kind::SingleSidingType, false, TimeSpan(0, 2, 30), 0.9f},
        ScoreCase{"before", Kind::SingleExchangeType, true, TimeSpan(0, 0, -1), 0.0f},
        ScoreCase{"before", Kind::DoubleExchangeType, false, TimeSpan(0, 0, 0), 0.5f},
        ScoreCase{"before", Kind::SplitMergeType, true, TimeSpan(0, 30, 0), 1.0f},
        ScoreCase{"after", Kind::SingleExchangeType, true, TimeSpan(0, 0, 0), 1.0f},
        ScoreCase{"after", Kind::SingleExchangeType, true, TimeSpan(0, 0, -1), 0.0f},
        ScoreCase{"after", Kind::SingleSidingType, true, TimeSpan(0, 3, 44), 0.1f},
        ScoreCase{"after", Kind::SingleSidingType, true, TimeSpan(0, 3, 45), 0.0f},
        ScoreCase{"after", Kind::SingleSidingType, false, TimeSpan(0, 1, 17), 0.1f},
        ScoreCase{"after", Kind::SingleSidingType, false, TimeSpan(0, 12, 59), 0.1f},
        ScoreCase{"after", Kind::MeaninglessStopType, false, TimeSpan(1, 0, 0), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 2, 0), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 0, 30), 0.0f},
        ScoreCase{"stop", Kind::SplitMergeType, true, TimeSpan(0, 0, 31), 1.0f},
        ScoreCase{"stop", Kind::SplitMergeType, false, TimeSpan(0, 13, 59), 0.2f},
        ScoreCase{"stop", Kind::MeaninglessStopType, true, TimeSpan(0, 1, 0), 1.0f},
        ScoreCase{"stop", Kind::MeaninglessStopType, true, TimeSpan(0, 1, 1), 0.9f},
        ScoreCase{"stop", Kind::MeaninglessStopType, false, TimeSpan(0, 10, 0), 0.0f},
        ScoreCase{"stop", Kind::SingleSidingType, true, TimeSpan(0, 1, 0), 0.0f}));

struct StopTime {
    TestDiagram d;
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<StopTimeAnalysis> analysis;
    StopTime() { d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}}); }
    StopTimeAnalysis& Run() {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        analysis = std::make_unique<StopTimeAnalysis>(d.core, *temp);
        analysis->StartAnalysis(d.core.ATrnInfo());
        return *analysis;
    }
};

TEST(StopTimeAnalysis, StopLongerThanOneMinuteWithoutMetTrainIsMeaningless) {
    StopTime x;
    x.d.Train(true, "60", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 6)), At("C", T(10, 10))});
    x.d.Train(true, "61", {At("A", T(11, 0)), Stop("B", T(11, 5), T(11, 6, 1)), At("C", T(11, 10))});
    x.d.Train(true, "F", {At("A", T(12, 0)), Stop("B", T(12, 5), T(12, 9)), At("C", T(12, 10))},
              TransportationType::FreightType);
    StopTimeAnalysis& a = x.Run();
    EXPECT_EQ(a.GetTotalResultCount("60"), 0);
    EXPECT_FALSE(a.GetStationNames("60", Kind::MeaninglessStopType).has_value());
    EXPECT_EQ(a.GetStationNames("61", Kind::MeaninglessStopType), Strings{"B"});
    EXPECT_EQ(a.GetStopTime("61", "B"), TimeSpan(0, 1, 1));
    EXPECT_EQ(a.GetTotalResultCount("F"), 0);
    EXPECT_EQ(a.GetTrainIDsForThisContactType(Kind::MeaninglessStopType), Strings{"61"});
}

TEST(StopTimeAnalysis, SidingOnDoubleTrackIgnoresOppositeTrains) {
    StopTime x;
    // The local waits at B from 10:05 to 10:12; the express passes at 10:06; an up train calls
    // at B at 10:08.
    x.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
    x.d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
    x.d.Train(false, "U", {At("C", T(10, 3)), Stop("B", T(10, 8), T(10, 9)), At("A", T(10, 14))});
    StopTimeAnalysis& a = x.Run();
    ASSERT_EQ(a.GetStationNames("L", Kind::SingleSidingType), Strings{"B"});
    EXPECT_EQ(a.GetBeforeTimeSpan("L", "B"), TimeSpan(0, 1, 0));
    EXPECT_EQ(a.GetAfterTimeSpan("L", "B"), TimeSpan(0, 6, 0));
    EXPECT_EQ(a.GetStopTime("L", "B"), TimeSpan(0, 7, 0));
    EXPECT_TRUE(a.ContainsLongBeforeSidingTime(false, Kind::SingleSidingType));  // 1:00 is short for rural
    EXPECT_FALSE(a.ContainsLongBeforeSidingTime(true, Kind::SingleExchangeType));

    // On single track the same up train makes it a double exchange unless the sub-rule holds.
    StopTime y;
    y.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "C", 1));
    y.d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
    y.d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
    y.d.Train(false, "U", {At("C", T(10, 0)), Stop("B", T(10, 5, 30), T(10, 7)), At("A", T(10, 12))});
    StopTimeAnalysis& b = y.Run();
    // The up train arrives while the local stands, but what it meets during its own stop is the
    // express alone: the local's stop is a single siding after all.
    EXPECT_EQ(b.GetStationNames("L", Kind::SingleSidingType), Strings{"B"});
    EXPECT_EQ(b.GetStationNames("U", Kind::SingleExchangeType), Strings{"B"});
}

TEST(StopTimeAnalysis, DrawsByKindAndByTrain) {
    StopTime x;
    x.d.Train(true, "61", {At("A", T(11, 0)), Stop("B", T(11, 5), T(11, 8)), At("C", T(11, 10))});
    StopTimeAnalysis& a = x.Run();
    RecordingCanvas byKind;
    const PictureSize size = DrawStopTimeResultByKind(a, Kind::MeaninglessStopType, true, byKind);
    EXPECT_EQ(byKind.Texts(), (Strings{"[61]", "B", "(停車)0:3:0"}));
    EXPECT_EQ(byKind.FindText("[61]")->color, kResultBlue);
    EXPECT_EQ(byKind.FindText("(停車)0:3:0")->color, kResultOrange);  // 0.7
    EXPECT_EQ(byKind.FindText("(停車)0:3:0")->points[0].y, 30.0f);
    EXPECT_EQ(size, (PictureSize{300, 65}));

    RecordingCanvas byTrain;
    DrawStopTimeResultByTrain(a, "61", true, byTrain);
    EXPECT_EQ(byTrain.Texts(), (Strings{"<待避>", "なし", "<交換>", "なし", "<二重待避>", "なし", "<二重交換>", "なし",
                                        "<三重待避>", "なし", "<分割併合>", "なし", "<無意味な停車>", "B",
                                        "(停車)0:3:0"}));
    EXPECT_EQ(GetStopTimeResultByTrainPictureSize(a, "61"), (PictureSize{300, 15 * 22}));
    EXPECT_EQ(FormatStopTimeSpan(TimeSpan(0, 0, -90)), "0:-1:-30");
}

}  // namespace
}  // namespace velmarik
