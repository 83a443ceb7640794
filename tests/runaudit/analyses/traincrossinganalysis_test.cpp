#include "runaudit/analyses/traincrossinganalysis.h"

#include <gtest/gtest.h>

#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using namespace testdiagram;
using velmarik::testing::DrawnItem;
using velmarik::testing::FakeBusyIndicator;
using velmarik::testing::RecordingCanvas;

struct Crossing {
    TestDiagram d;
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<TrainCrossingAnalysis> analysis;
    Crossing() { d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}}); }
    TrainCrossingAnalysis& Run(bool urban, IBusyIndicator* progress = nullptr) {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        analysis = std::make_unique<TrainCrossingAnalysis>(d.core, *temp);
        analysis->StartAnalysis(urban, progress);
        return *analysis;
    }
};

struct TooNearCase {
    bool urban;
    int gapSeconds;
    bool tooNear;
};

class TooNear : public ::testing::TestWithParam<TooNearCase> {};

TEST_P(TooNear, ThresholdDependsOnTheLineType) {
    const TooNearCase& c = GetParam();
    Crossing x;
    const TimeSpan g(0, 0, c.gapSeconds);
    x.d.Train(true, "1", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 6)), At("C", T(10, 11))});
    x.d.Train(true, "2", {At("A", T(10, 0) + g), Stop("B", T(10, 5) + g, T(10, 6) + g), At("C", T(10, 11) + g)});
    TrainCrossingAnalysis& a = x.Run(c.urban);
    ASSERT_EQ(a.GetTooNearResultCount(), c.tooNear ? 1 : 0) << c.gapSeconds;
    if (c.tooNear) {
        EXPECT_EQ(a.GetThisTooNearResult(0)->ID1(), "1");
        EXPECT_EQ(a.GetThisTooNearResult(0)->Name(), "B");
        EXPECT_EQ(a.GetFinalScore(), 0.0f);
    } else {
        EXPECT_EQ(a.GetFinalScore(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TooNear,
                         ::testing::Values(TooNearCase{true, 29, true}, TooNearCase{true, 30, false},
                                           TooNearCase{false, 89, true}, TooNearCase{false, 90, false},
                                           TooNearCase{true, 0, true}));

TEST(TrainCrossingAnalysis, OvertakingAtAStationIsNotTooNear) {
    Crossing x;
    x.d.Train(true, "1", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 10)), At("C", T(10, 15))});
    x.d.Train(true, "2", {At("A", T(10, 1)), Stop("B", T(10, 6), T(10, 7)), At("C", T(10, 11))});
    EXPECT_EQ(x.Run(false).GetTooNearResultCount(), 0);
}

// Down train 1 runs B-C from 10:00 to 10:06, train 2 from 10:02 to 10:05; up train 3 enters the
// stretch at C at the given time.
struct StretchCase {
    const char* what;
    int trackCount;  // 0: no setting (double track)
    DateTime upEnters;
    int sidings, exchanges;
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, OvertakingAndMeetingBetweenStations) {
    const StretchCase& c = GetParam();
    Crossing x;
    if (c.trackCount) x.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("B", "C", c.trackCount));
    x.d.Train(true, "1", {At("B", T(10, 0)), At("C", T(10, 6))});
    x.d.Train(true, "2", {At("B", T(10, 2)), At("C", T(10, 5))});
    x.d.Train(false, "3", {At("C", c.upEnters), At("B", c.upEnters + TimeSpan(0, 5, 0))});
    FakeBusyIndicator progress;
    TrainCrossingAnalysis& a = x.Run(true, &progress);
    EXPECT_EQ(a.GetIncorrectSidingResultCount(), c.sidings) << c.what;
    EXPECT_EQ(a.GetIncorrectExchangeResultCount(), c.exchanges) << c.what;
    if (c.sidings) {
        EXPECT_EQ(a.GetThisIncorrectSidingResult(0)->Name1(), "B");
        EXPECT_EQ(a.GetThisIncorrectSidingResult(0)->Name2(), "C");
    }
    if (c.exchanges) {
        EXPECT_EQ(a.GetThisIncorrectExchangeResult(0)->ID1(), "1");
        EXPECT_EQ(a.GetThisIncorrectExchangeResult(0)->ID2(), "3");
    }
    EXPECT_EQ(progress.lines, (std::vector<std::string>{kCrossingProgressTooNear, kCrossingProgressSiding,
                                                        kCrossingProgressExchange}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Stretch,
                         ::testing::Values(StretchCase{"double track", 0, T(10, 5), 1, 0},
                                           StretchCase{"single track, meeting", 1, T(10, 5), 0, 1},
                                           StretchCase{"single track, enters as the other leaves", 1, T(10, 6), 0,
                                                       0},
                                           StretchCase{"quadruple track", 4, T(10, 5), 0, 0}));

TEST(TrainCrossingAnalysis, SelectedTrainsNeedTwo) {
    Crossing x;
    TrainItem& t = x.d.Train(true, "1", {At("A", T(10, 0)), At("B", T(10, 5))});
    x.Run(true);
    TrainCrossingAnalysis fresh(x.d.core, *x.temp);
    std::vector<TrainItem*> one{&t};
    EXPECT_FALSE(fresh.StartAnalysisForSelectedTrains(true, &one));
    EXPECT_FALSE(fresh.StartAnalysisForSelectedTrains(true, nullptr));
    EXPECT_EQ(fresh.GetThisTooNearResult(0), nullptr);
    RecordingCanvas canvas;
    DrawTrainCrossingResult(fresh, canvas);
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"<過接近>", "なし", "<不正待避>", "なし", "<不正交換>", "なし"}));
    EXPECT_EQ(canvas.items[2].points[0].y, 45.0f);
    EXPECT_EQ(GetTrainCrossingResultPictureSize(fresh), (PictureSize{300, 135}));
}

TEST(TrainCrossingAnalysis, DrawsRecordsInRed) {
    Crossing x;
    x.d.Train(true, "1", {At("B", T(10, 0)), At("C", T(10, 6))});
    x.d.Train(true, "2", {At("B", T(10, 2)), At("C", T(10, 5))});
    TrainCrossingAnalysis& a = x.Run(true);
    RecordingCanvas canvas;
    DrawTrainCrossingResult(a, canvas);
    const DrawnItem* rec = canvas.FindText("1/2[B-C]");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->color, kResultRed);
    EXPECT_EQ(rec->points[0].y, 60.0f);
    EXPECT_EQ(canvas.FindText("<過接近>")->color, kResultBlue);
}

}  // namespace
}  // namespace velmarik
