#include "runaudit/analyses/traincrossinganalysis.h"

#include <gtest/gtest.h>

#include "chartcore/operations/automatictraininfo.h"
#include "runaudit/analyses/traincrossinganalysis_drawing.h"
#include "support/fakes.h"
#include "support/fixtures.h"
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
    explicit Crossing(bool lineABCD = true) {
        if (lineABCD) d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}});
    }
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

// A loop line leaves the main line at J and comes back at K. Down train 1 runs A-J over the loop
// and K-C, so on the main line it has no real time at B; the up train runs the main line and
// meets train 1's line either on J-B (where train 1 is away) or on K-C (where it is back).
struct OtherLineCase {
    const char* what;
    bool viaLoop;  // false: train 1 runs the main line with the same times
    std::vector<Call> up;
    std::vector<std::string> exchanges;
};

class OtherLine : public ::testing::TestWithParam<OtherLineCase> {};

TEST_P(OtherLine, StretchesAwayOnAnotherLineAreNotChecked) {
    const OtherLineCase& c = GetParam();
    Crossing x(false);
    x.d.Line("main", {{"A", 0}, {"J", 5}, {"B", 10}, {"K", 15}, {"C", 20}});
    x.d.Line("loop", {{"X", 3}, {"Y", 6}}, "J", 0, "K", 9);
    x.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "C", 1));
    if (c.viaLoop)
        x.d.Train(true, "1", {At("A", T(10, 0)), At("J", T(10, 5)), At("X", T(10, 8)), At("Y", T(10, 11)),
                              At("K", T(10, 14)), At("C", T(10, 19))});
    else
        x.d.Train(true, "1", {At("A", T(10, 0)), At("J", T(10, 5)), At("B", T(10, 9, 30)), At("K", T(10, 14)),
                              At("C", T(10, 19))});
    x.d.Train(false, "2", c.up);
    TrainCrossingAnalysis& a = x.Run(false);
    std::vector<std::string> found;
    for (int i = 0; i < a.GetIncorrectExchangeResultCount(); ++i) {
        const IncorrectExchangeRunAuditInfo* r = a.GetThisIncorrectExchangeResult(i);
        found.push_back(r->ID1() + "/" + r->ID2() + "[" + r->Name1() + "-" + r->Name2() + "]");
    }
    EXPECT_EQ(found, c.exchanges) << c.what;
}

const std::vector<Call> kUpOnJB = {At("C", T(9, 58)), At("K", T(10, 2)), At("B", T(10, 7)), At("J", T(10, 9)),
                                   At("A", T(10, 13))};
const std::vector<Call> kUpOnKC = {At("C", T(10, 15)), At("K", T(10, 18)), At("B", T(10, 22)), At("J", T(10, 25)),
                                   At("A", T(10, 30))};

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherLine,
    ::testing::Values(OtherLineCase{"main-line train meets on J-B", false, kUpOnJB, {"1/2[J-B]"}},
                      OtherLineCase{"loop train is away from J on", true, kUpOnJB, {}},
                      OtherLineCase{"loop train is back on the main line from K on", true, kUpOnKC, {"1/2[K-C]"}}));

TEST(TrainCrossingAnalysis, AwayFromTheNextListedIndexAfterTheStretch) {
    // Left at 1, back at 3, left again at 3, back at 5.
    const std::vector<int> ids{1, 3, 3, 5};
    std::vector<bool> away;
    for (int s = 0; s <= 6; ++s) away.push_back(TrainCrossingAnalysis::IsOnOtherLine(ids, s));
    EXPECT_EQ(away, (std::vector<bool>{false, true, true, true, true, false, false}));
    EXPECT_FALSE(TrainCrossingAnalysis::IsOnOtherLine({}, 0));
    EXPECT_FALSE(TrainCrossingAnalysis::IsOnOtherLine({2}, 0));  // left, never back: the line ends there
}

// Every finding of a run as "kind id1/id2[stations]".
std::vector<std::string> Findings(const TrainCrossingAnalysis& a) {
    std::vector<std::string> found;
    for (int i = 0; i < a.GetTooNearResultCount(); ++i) {
        const TooNearRunAuditInfo* r = a.GetThisTooNearResult(i);
        found.push_back("near " + r->ID1() + "/" + r->ID2() + "[" + r->Name() + "]");
    }
    for (int i = 0; i < a.GetIncorrectSidingResultCount(); ++i) {
        const IncorrectSidingRunAuditInfo* r = a.GetThisIncorrectSidingResult(i);
        found.push_back("siding " + r->ID1() + "/" + r->ID2() + "[" + r->Name1() + "-" + r->Name2() + "]");
    }
    for (int i = 0; i < a.GetIncorrectExchangeResultCount(); ++i) {
        const IncorrectExchangeRunAuditInfo* r = a.GetThisIncorrectExchangeResult(i);
        found.push_back("exchange " + r->ID1() + "/" + r->ID2() + "[" + r->Name1() + "-" + r->Name2() + "]");
    }
    return found;
}

struct BranchFixtureCase {
    const char* fixture;
    std::vector<std::string> ids;  // the two trains, for the run on selected trains
    std::vector<std::string> findings;
};

class BranchFixture : public ::testing::TestWithParam<BranchFixtureCase> {};

TEST_P(BranchFixture, BranchLinesCheckTheTrainsThatRunThere) {
    const BranchFixtureCase& c = GetParam();
    ChartCoreInterface core;
    ASSERT_TRUE(testing::OpenFixture(core, c.fixture));
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TrainCrossingAnalysis whole(core, temp);
    whole.StartAnalysis(false, nullptr);
    EXPECT_EQ(Findings(whole), c.findings) << c.fixture;
    EXPECT_EQ(whole.GetFinalScore(), c.findings.empty() ? 1.0f : 0.0f);
    std::vector<TrainItem*> selected;
    for (const std::string& id : c.ids) selected.push_back(core.GetTrainInfo().FindTrain(id));
    TrainCrossingAnalysis some(core, temp);
    ASSERT_TRUE(some.StartAnalysisForSelectedTrains(false, &selected));
    EXPECT_EQ(Findings(some), c.findings) << c.fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BranchFixture,
    ::testing::Values(
        // M runs the main line past the loop; along the loop it would overtake Bt and follow it
        // too near at Y1.
        BranchFixtureCase{"crossing_main_train_off_branch.xml", {"M", "Bt"}, {}},
        // T1 runs over the middle branch between two others; T2 overtakes it there.
        BranchFixtureCase{"crossing_chained_branches.xml", {"T1", "T2"}, {"siding T1/T2[Q1-Q2]"}}));

TEST(TrainCrossingAnalysis, OnABranchOnlyItsOwnJunctionsCount) {
    // T1 comes off the west branch at J and goes on to the east branch at K; on the middle
    // branch (J Q1 Q2 K) it leaves only at K, that branch's own end junction.
    ChartCoreInterface core;
    ASSERT_TRUE(testing::OpenFixture(core, "crossing_chained_branches.xml"));
    const TrainItem* t1 = core.GetTrainInfo().FindTrain("T1");
    ASSERT_NE(t1, nullptr);
    const StationNames& middle = *core.GetStationNamesForThisLineID(2);
    ASSERT_EQ(middle, (StationNames{"J", "Q1", "Q2", "K"}));
    EXPECT_EQ(TrainCrossingAnalysis::GetToOtherStationIDs(2, *t1, middle), (std::vector<int>{3}));
    // On the main line J and K are where it runs on the branches.
    EXPECT_EQ(TrainCrossingAnalysis::GetToOtherStationIDs(0, *t1, *core.GetStationNamesForThisLineID(0)),
              (std::vector<int>{1, 2, 2}));
}

// Down trains 1 and 2 overtake between B and C (double track); up train 3 meets both between C
// and D (single track).
TEST(TrainCrossingAnalysis, SelectedTrainsAreCheckedPairByPairInSelectionOrder) {
    Crossing x;
    x.d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("C", "D", 1));
    TrainItem& t1 = x.d.Train(true, "1", {At("B", T(10, 0)), At("C", T(10, 6)), At("D", T(10, 12))});
    TrainItem& t2 = x.d.Train(true, "2", {At("B", T(10, 2)), At("C", T(10, 5)), At("D", T(10, 20))});
    TrainItem& t3 = x.d.Train(false, "3", {At("D", T(10, 8)), At("C", T(10, 11)), At("B", T(10, 20))});
    // The whole diagram: the down train comes first in every exchange.
    EXPECT_EQ(Findings(x.Run(true)),
              (std::vector<std::string>{"siding 1/2[B-C]", "exchange 1/3[C-D]", "exchange 2/3[C-D]"}));

    TrainCrossingAnalysis selected(x.d.core, *x.temp);
    std::vector<TrainItem*> sel{&t3, &t1, &t2};
    EXPECT_TRUE(selected.StartAnalysisForSelectedTrains(true, &sel));
    EXPECT_EQ(Findings(selected),
              (std::vector<std::string>{"siding 1/2[B-C]", "exchange 3/1[C-D]", "exchange 3/2[C-D]"}));
    EXPECT_EQ(selected.GetFinalScore(), 0.0f);
}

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
