#include "runaudit/analyses/traincrossingcheck.h"

#include <gtest/gtest.h>

#include "runaudit/analyses/traincrossinganalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"

namespace velmarik {
namespace {

using namespace testdiagram;

// Six stations A..F 5 km apart; a local "普通" with 5 minutes between stations and 1 minute at
// each stop in both directions, and a rapid "快速" that runs A-F in one 20-minute leg.
struct Generation {
    TestDiagram d;
    std::unique_ptr<TempChartCoreInterface> temp;

    Generation() {
        d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}, {"E", 20}, {"F", 25}});
        AutomaticTrainInfo& s = d.core.ATrnInfo();
        const StationNames& n = d.Names();
        for (std::size_t i = 0; i + 1 < n.size(); ++i) {
            s.AddThisTrainItem(true, "普通", n[i], n[i + 1], TimeSpan(0, 5, 0), TimeSpan(0, 1, 0));
            s.AddThisTrainItem(false, "普通", n[i + 1], n[i], TimeSpan(0, 5, 0), TimeSpan(0, 1, 0));
        }
        s.AddThisTrainItem(true, "快速", "A", "F", TimeSpan(0, 20, 0), TimeSpan(0, 1, 0));
    }
    void SingleTrackCrossingAtC() {
        d.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "F", 1));
        d.core.ATrnInfo().SetStationItem(AutomaticStationItem("C", false, true));
    }

    // A down train from A to F at the time, checked with the crossing analysis of the line type.
    AutoTrainOutcome Generate(const std::string& kind, DateTime dep, bool considered, TrainItem& train,
                              bool urban = true) {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        TrainCrossingCheck check(d.core, *temp, urban);
        train.SetID("new");
        train.SetIsDown(true);
        return d.core.ATrnInfo().AddTimetableItems(true, "", kind, train, d.core.GetTrainInfo().GetTrains(true),
                                                   d.core.GetTrainInfo().GetTrains(false), {"A", "F"}, {dep, {}},
                                                   {{}, {}}, considered, d.Names(), d.Stations(), &check);
    }
    // Findings of the whole-diagram analysis once the train is in the diagram.
    int FindingsWith(std::unique_ptr<TrainItem> train) {
        d.core.GetTrainInfo().AddTrain(true, std::move(train));
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        TrainCrossingAnalysis a(d.core, *temp);
        a.StartAnalysis(true, nullptr);
        return a.GetTooNearResultCount() + a.GetIncorrectSidingResultCount() + a.GetIncorrectExchangeResultCount();
    }
};

struct GapCase {
    const char* what;
    const char* kind;
    bool single;  // single track A-F, crossing at C
    std::vector<Call> other;
    bool otherDown;
};

class ConflictTest : public ::testing::TestWithParam<GapCase> {};

// Each scenario is a real conflict (the check reports it when other trains are not considered)
// that the generator holds the train for when they are: the crossing analysis then finds nothing.
TEST_P(ConflictTest, HeldTrainsCauseNoCrossingFinding) {
    const GapCase& c = GetParam();
    for (bool considered : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (considered ? ", considered" : ", not considered"));
        Generation g;
        if (c.single) g.SingleTrackCrossingAtC();
        g.d.Train(c.otherDown, "X", c.other);
        auto train = std::make_unique<TrainItem>();
        const AutoTrainOutcome out = g.Generate(c.kind, T(10, 0), considered, *train);
        ASSERT_TRUE(out.Succeeded()) << out.message;
        EXPECT_TRUE(out.checked);
        if (!considered) {
            ASSERT_TRUE(out.HasConflicts());
            EXPECT_FALSE(out.IsCleanSuccess());
            EXPECT_EQ(out.conflicts.front().otherTrainID, "X");
            EXPECT_EQ(out.message.rfind(kAutoTrainConflictMessage, 0), 0u) << out.message;
            EXPECT_NE(out.message.find(FormatAutoTrainConflict(out.conflicts.front())), std::string::npos);
            EXPECT_GT(g.FindingsWith(std::move(train)), 0);
        } else {
            EXPECT_TRUE(out.IsCleanSuccess()) << out.message;
            EXPECT_TRUE(out.message.empty());
            EXPECT_GT(out.waitCount, 0);
            EXPECT_EQ(g.FindingsWith(std::move(train)), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, ConflictTest,
    ::testing::Values(
        // Its only time at the crossing station C (and everywhere between F and A) is a passing
        // time the lookup interpolates: 10:14 at C, where the local would be at 10:11-10:12.
        GapCase{"up train passing the crossing station",
                "普通",
                true,
                {At("F", T(10, 5)), Pass("E", {}), Pass("D", {}), Pass("C", {}), Pass("B", {}), At("A", T(10, 20))},
                false},
        // Leaves A at the same minute with the same times: equal times are a conflict.
        GapCase{"train leaving at the same time",
                "普通",
                false,
                {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 6)), Stop("C", T(10, 11), T(10, 12)),
                 Stop("D", T(10, 17), T(10, 18)), Stop("E", T(10, 23), T(10, 24)), At("F", T(10, 29))},
                true},
        // A slower train in front, passing every station: the local would catch it up.
        GapCase{"slower train ahead",
                "普通",
                false,
                {At("A", T(9, 59, 30)), Pass("B", {}), Pass("C", {}), Pass("D", {}), Pass("E", {}), At("F", T(10, 40))},
                true},
        // The rapid runs A-F in one leg; it must wait at C, inside the leg, and the run up to C is
        // checked as a section of its own.
        GapCase{"waiting station inside a leg",
                "快速",
                true,
                {At("F", T(10, 5)), Stop("E", T(10, 8), T(10, 8)), Stop("D", T(10, 11), T(10, 11)),
                 Stop("C", T(10, 14), T(10, 14)), Stop("B", T(10, 17), T(10, 17)), At("A", T(10, 20))},
                false}));

TEST(TrainCrossingCheck, HoldsByTheHeadwayOfTheLineType) {
    // A local leaving A at 10:00 ahead of the new one: it follows a minute later on an urban
    // line, a minute and a half on a rural one, and the check of either line type passes.
    for (bool urban : {true, false}) {
        SCOPED_TRACE(urban ? "urban" : "rural");
        Generation g;
        g.d.Train(true, "X", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 6)), Stop("C", T(10, 11), T(10, 12)),
                              Stop("D", T(10, 17), T(10, 18)), Stop("E", T(10, 23), T(10, 24)), At("F", T(10, 29))});
        TrainItem train;
        const AutoTrainOutcome out = g.Generate("普通", T(10, 0), true, train, urban);
        EXPECT_TRUE(out.IsCleanSuccess()) << out.message;
        EXPECT_EQ(train.GetTime(true, "A"), urban ? T(10, 1) : T(10, 1, 30));
    }
}

TEST(TrainCrossingCheck, NamesTheOtherTrainAndTheStretch) {
    Generation g;
    g.SingleTrackCrossingAtC();
    g.d.Train(false, "X", {At("D", T(10, 14)), At("C", T(10, 18))});
    TrainItem train;
    const AutoTrainOutcome out = g.Generate("普通", T(10, 0), false, train);
    ASSERT_EQ(out.conflicts.size(), 1u);
    EXPECT_EQ(out.conflicts[0], (AutoTrainConflict{AutoTrainConflict::Kind::IncorrectExchange, "X", "C", "D"}));
    EXPECT_EQ(out.message, std::string(kAutoTrainConflictMessage) + "：不正交換 X[C-D]");
    // The train handed to the check is left as it is, without derived stations.
    EXPECT_TRUE(train.GetStartStopStationsInfo().ToOtherStnNameDic().empty());
    // Without a check nothing is checked.
    TrainItem unchecked;
    unchecked.SetIsDown(true);
    const AutoTrainOutcome plain = g.d.core.ATrnInfo().AddTimetableItems(
        true, "", "普通", unchecked, g.d.core.GetTrainInfo().GetTrains(true), g.d.core.GetTrainInfo().GetTrains(false),
        {"A", "F"}, {T(10, 0), {}}, {{}, {}}, false, g.d.Names(), g.d.Stations());
    EXPECT_TRUE(plain.IsCleanSuccess());
    EXPECT_FALSE(plain.checked);
}

}  // namespace
}  // namespace velmarik
