// The route between stations and the trip search: stretches across branch lines, overtaking
// changes, passing the destination, the latest-departure rule and the window rules.
#include "runaudit/analyses/tripanalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include <sstream>

#include "support/fakes.h"
#include "support/fixtures.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tempchartcore/testdiagram.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

using testdiagram::At;
using testdiagram::Pass;
using testdiagram::Stop;
using testdiagram::T;
using testdiagram::TestDiagram;

// Main line A..E every 5 km; a branch "Br" (X1, X2) from B with no end junction; a loop "Lp"
// (Y1, Y2) from B back to D.
void AddLines(TestDiagram& d) {
    d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}, {"E", 20}});
    d.Line("Br", {{"X1", 2}, {"X2", 4}}, "B", 0.0f);
    d.Line("Lp", {{"Y1", 1}, {"Y2", 2}}, "B", 0.0f, "D", 3.0f);
}

struct RouteCase {
    std::string from, to;
    std::vector<std::string> route;
    int stretches;
};

TEST(TripRouteTest, StretchesAndStationsInDownOrder) {
    TestDiagram d;
    AddLines(d);
    d.Finish();
    const std::vector<RouteCase> cases = {
        {"A", "D", {"A", "B", "C", "D"}, 1},
        {"D", "A", {"A", "B", "C", "D"}, 1},
        // Before the branch's start junction: in through it.
        {"A", "X2", {"A", "B", "X1", "X2"}, 2},
        {"X2", "A", {"A", "B", "X1", "X2"}, 2},
        // Beyond the start junction of a loop: in through its end junction.
        {"E", "Y1", {"Y1", "Y2", "D", "E"}, 2},
        {"A", "Y2", {"A", "B", "Y1", "Y2"}, 2},
        // Beyond the only junction of a dead-end branch: both directions needed, no end station.
        {"E", "X2", {"B", "C", "D", "E"}, 2},
        {"X1", "X2", {"X1", "X2"}, 1},
        // From or to a junction itself: straight into (out of) the branch there, either way.
        {"B", "X1", {"B", "X1"}, 2},
        {"X1", "B", {"B", "X1"}, 2},
        {"B", "Y1", {"B", "Y1"}, 2},
        {"Y1", "B", {"B", "Y1"}, 2},
        {"D", "Y1", {"Y1", "Y2", "D"}, 2},
        {"Y2", "D", {"Y2", "D"}, 2},
    };
    for (const auto& c : cases) {
        TripRoute route(d.core);
        route.Initialize(c.from, c.to);
        EXPECT_EQ(route.GetRouteStationNames(), c.route) << c.from << "->" << c.to;
        EXPECT_EQ(static_cast<int>(route.GetTripRouteItems().size()), c.stretches) << c.from << "->" << c.to;
    }
}

TEST(TripRouteTest, TwoBranchesThroughTheMainLine) {
    TestDiagram d;
    d.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}, {"E", 20}});
    d.Line("S", {{"S1", 1}}, "A", 0.0f, "B", 2.0f);
    d.Line("T", {{"T1", 1}}, "D", 0.0f, "E", 2.0f);
    d.Finish();
    TripRoute route(d.core);
    route.Initialize("S1", "T1");
    EXPECT_EQ(route.GetRouteStationNames(), (std::vector<std::string>{"S1", "B", "C", "D", "T1"}));
    ASSERT_EQ(route.GetTripRouteItems().size(), 3u);
    EXPECT_EQ(route.GetTripRouteItems()[1].StartStnName(), "B");
    EXPECT_EQ(route.GetTripRouteItems()[1].EndStnName(), "D");
    EXPECT_TRUE(route.GetTripRouteItems()[1].IsDown());
    // The other way round: out through T's start junction, in through S's end junction.
    route.Initialize("T1", "S1");
    EXPECT_EQ(route.GetRouteStationNames(), (std::vector<std::string>{"S1", "B", "C", "D", "T1"}));
    ASSERT_EQ(route.GetTripRouteItems().size(), 3u);
    EXPECT_FALSE(route.GetTripRouteItems()[0].IsDown());
    EXPECT_EQ(route.GetTripRouteItems()[1].StartStnName(), "D");
    EXPECT_EQ(route.GetTripRouteItems()[1].EndStnName(), "B");
    // Two branches meeting at one junction need no main-line stretch.
    TestDiagram j;
    j.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}});
    j.Line("S", {{"S1", 1}}, "A", 0.0f, "B", 2.0f);
    j.Line("T", {{"T1", 1}}, "B", 0.0f, "C", 2.0f);
    j.Finish();
    TripRoute shared(j.core);
    shared.Initialize("S1", "T1");
    EXPECT_EQ(shared.GetRouteStationNames(), (std::vector<std::string>{"S1", "B", "T1"}));
    EXPECT_EQ(shared.GetTripRouteItems().size(), 2u);
    // Overlapping junction spans: no pair, no stretch.
    TestDiagram o;
    o.Line("本線", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}});
    o.Line("S", {{"S1", 1}}, "A", 0.0f, "C", 2.0f);
    o.Line("T", {{"T1", 1}}, "B", 0.0f, "D", 2.0f);
    o.Finish();
    TripRoute none(o.core);
    none.Initialize("S1", "T1");
    EXPECT_TRUE(none.GetTripRouteItems().empty());
    EXPECT_TRUE(none.GetRouteStationNames().empty());
}

class TripSearch : public ::testing::Test {
protected:
    void SetUp() override {
        AddLines(d);
        d.core.SetPlatform(ChartCorePlatform{&messages});
    }
    TripAnalysis& Run() {
        d.Finish();
        temp = std::make_unique<TempChartCoreInterface>(d.core);
        temp->InitializeTempChartCore();
        trip = std::make_unique<TripAnalysis>(d.core, *temp);
        return *trip;
    }
    std::vector<std::string> Legs(int n) {
        std::vector<std::string> legs;
        for (int i = 0; i < trip->GetTrainCount(n); ++i)
            legs.push_back(trip->GetTrainID(n, i) + ":" + trip->GetStationString(true, n, i) + "-" +
                           trip->GetStationString(false, n, i));
        return legs;
    }

    TestDiagram d;
    testing::FakeMessageBox messages;
    std::unique_ptr<TempChartCoreInterface> temp;
    std::unique_ptr<TripAnalysis> trip;
};

TEST_F(TripSearch, SameStationShowsTheMessageAndFails) {
    d.Train(true, "1", {At("A", T(6, 0)), At("B", T(6, 5))});
    TripAnalysis& t = Run();
    EXPECT_FALSE(t.StartAnalysis(true, "A", "A", 0, 0, 24, 0));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "同じ駅が指定されています");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
}

TEST_F(TripSearch, RouteThatCannotBeBuiltFailsSilently) {
    d.Train(false, "2", {At("E", T(6, 0)), At("B", T(6, 15))});
    TripAnalysis& t = Run();
    EXPECT_FALSE(t.StartAnalysis(true, "E", "X2", 0, 0, 24, 0));
    EXPECT_EQ(t.GetTripCount(), 0);
    EXPECT_TRUE(messages.shown.empty());
    // No train reaching the end is a success without riding chances.
    EXPECT_TRUE(t.StartAnalysis(true, "A", "C", 0, 0, 24, 0));
    EXPECT_EQ(t.GetTripCount(), 0);
}

TEST_F(TripSearch, FromAJunctionIntoItsBranch) {
    d.Train(true, "b1", {At("A", T(6, 0)), Stop("B", T(6, 5), T(6, 6)), At("X1", T(6, 10)), At("X2", T(6, 15))});
    d.Train(false, "b2", {At("X2", T(7, 0)), At("X1", T(7, 5)), Stop("B", T(7, 9), T(7, 10)), At("A", T(7, 15))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "B", "X2", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"b1:B-X2"}));
    ASSERT_TRUE(t.StartAnalysis(true, "X1", "B", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"b2:X1-B"}));
}

TEST_F(TripSearch, UpTripUsesUpTrains) {
    d.Train(true, "1", {At("A", T(6, 0)), At("D", T(6, 15))});
    d.Train(false, "2", {At("E", T(7, 0)), Stop("D", T(7, 5), T(7, 6)), At("A", T(7, 20))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "D", "A", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"2:D-A"}));
    EXPECT_EQ(t.GetDepartureTime(0), T(7, 6));
    EXPECT_EQ(t.GetArrivalTime(0), T(7, 20));
    EXPECT_EQ(t.GetTimeString(true, 0, 0), "7:06");
    EXPECT_FLOAT_EQ(t.GetResult(0).GetTripDistance(), 15.0f);
    EXPECT_EQ(t.GetStartStnName(), "D");
    EXPECT_EQ(t.GetEndStnName(), "A");
}

TEST_F(TripSearch, OvertakenLocalChangesToTheExpressAtTheLastCommonStop) {
    // L1 waits at C while the express passes; both stop at B, where the express leaves after L1
    // arrives. L0, earlier, ends up on the same express and gives way to L1.
    d.Train(true, "L0", {At("A", T(5, 50)), At("B", T(5, 55)), Stop("C", T(6, 0), T(6, 21)), At("D", T(6, 26)),
                         At("E", T(6, 31))});
    d.Train(true, "L1", {At("A", T(6, 0)), At("B", T(6, 5)), Stop("C", T(6, 10), T(6, 20)), At("D", T(6, 25)),
                         At("E", T(6, 30))});
    d.Train(true, "X", {Pass("A", T(6, 2)), Stop("B", T(6, 6), T(6, 7)), Pass("C", T(6, 14)), Pass("D", T(6, 18)),
                        At("E", T(6, 22))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "E", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"L1:A-B", "X:B-E"}));
    EXPECT_EQ(t.GetDepartureTime(0), T(6, 0));
    EXPECT_EQ(t.GetArrivalTime(0), T(6, 22));
    EXPECT_EQ(t.GetConnectionTime(0, 0), TimeSpan(0, 2, 0));
    EXPECT_EQ(t.GetConnectionTime(0, 0), T(6, 7) - T(6, 5));
}

TEST_F(TripSearch, OvertakingTrainThatGainsNothingIsNotTaken) {
    // The express overtakes L1 at C, but its last stop before D is B, the only place to change:
    // L1 is ridden through to D.
    d.Train(true, "L1", {At("A", T(6, 0)), At("B", T(6, 5)), Stop("C", T(6, 10), T(6, 20)), At("D", T(6, 25)),
                         At("E", T(6, 30))});
    d.Train(true, "X", {Pass("A", T(6, 2)), Stop("B", T(6, 6), T(6, 7)), Pass("C", T(6, 14)), Pass("D", T(6, 18)),
                        At("E", T(6, 22))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "D", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"L1:A-D"}));
}

TEST_F(TripSearch, PassingTheDestinationChangesToAFollowingTrain) {
    // The express passes D; the change is at C to the short working that stops at D. The train
    // in between (Y) passes D as well, its last stop up to D being the change station: not taken.
    d.Train(true, "X", {At("A", T(6, 0)), Pass("B", T(6, 5)), Stop("C", T(6, 9), T(6, 10)), Pass("D", T(6, 13)),
                        At("E", T(6, 16))});
    d.Train(true, "Y", {At("C", T(6, 12)), Pass("D", T(6, 15)), At("E", T(6, 18))});
    d.Train(true, "S", {At("C", T(6, 20)), At("D", T(6, 25)), At("E", T(6, 30))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "D", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"X:A-C", "S:C-D"}));
    EXPECT_EQ(t.GetTimeString(false, 0, 0), "6:09");
    EXPECT_EQ(t.GetConnectionTime(0, 0), TimeSpan(0, 11, 0));
}

TEST_F(TripSearch, EndingTrainChangesAtItsLastStop) {
    d.Train(true, "1", {At("A", T(6, 0)), At("B", T(6, 5)), At("C", T(6, 10))});
    d.Train(true, "2", {At("C", T(6, 15)), At("D", T(6, 20)), At("E", T(6, 25))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "E", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"1:A-C", "2:C-E"}));
}

TEST_F(TripSearch, LatestDepartureOnOneLastTrainWinsFirstFoundOnEqualTimes) {
    // Both locals end at C and continue on train 3; the one leaving A later remains.
    d.Train(true, "1", {At("A", T(6, 0)), At("C", T(6, 10))});
    d.Train(true, "2", {At("A", T(6, 5)), At("C", T(6, 15))});
    d.Train(true, "3", {At("C", T(6, 30)), At("E", T(6, 40))});
    d.Train(true, "4", {At("A", T(6, 5)), At("B", T(6, 9)), At("C", T(6, 16))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "E", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(Legs(0), (std::vector<std::string>{"2:A-C", "3:C-E"}));
}

TEST_F(TripSearch, SortedByDepartureAndOneChancePerLastTrain) {
    d.Train(true, "late", {At("A", T(9, 0)), At("E", T(9, 20))});
    d.Train(true, "early", {At("A", T(7, 0)), At("E", T(7, 20))});
    d.Train(true, "mid", {At("A", T(8, 0)), At("E", T(8, 20))});
    d.Train(true, "terminal", {At("E", T(8, 30))});
    d.Train(true, "freight", {At("A", T(8, 10)), At("E", T(8, 30))}, TransportationType::FreightType);
    d.Train(true, "op", {Stop("A", T(8, 20), T(8, 20)), At("E", T(8, 40))})
        .GetTimetableItem("A")->SetOperationalStop();
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "E", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 3);
    EXPECT_EQ(t.GetTrainID(0, 0), "early");
    EXPECT_EQ(t.GetTrainID(1, 0), "mid");
    EXPECT_EQ(t.GetTrainID(2, 0), "late");
}

TEST_F(TripSearch, DepartureWindowAroundMidnight) {
    for (auto [id, time] : std::vector<std::pair<std::string, DateTime>>{
             {"2259", T(22, 59)}, {"2300", T(23, 0)}, {"235958", T(23, 59, 58)}, {"235959", T(23, 59, 59)},
             {"0010", T(0, 10)}})
        d.Train(true, id, {At("A", time), At("B", time + TimeSpan(0, 5, 0))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(true, "A", "B", 0, 0, 24, 0));
    std::vector<std::string> ids;
    for (int n = 0; n < t.GetTripCount(); ++n) ids.push_back(t.GetTrainID(n, 0));
    EXPECT_EQ(ids, (std::vector<std::string>{"0010", "2259", "235959"}));
    // A window of the evening only.
    ASSERT_TRUE(t.StartAnalysis(true, "A", "B", 23, 0, 24, 0));
    ids.clear();
    for (int n = 0; n < t.GetTripCount(); ++n) ids.push_back(t.GetTrainID(n, 0));
    EXPECT_EQ(ids, (std::vector<std::string>{"2300", "235958", "235959"}));
}

TEST_F(TripSearch, ArrivalWindowIsAppliedAtTheEnd) {
    for (auto [id, arr] : std::vector<std::pair<std::string, DateTime>>{
             {"a0659", T(6, 59)}, {"a0700", T(7, 0)}, {"a0800", T(8, 0)}, {"a0801", T(8, 1)}})
        d.Train(true, id, {At("A", arr - TimeSpan(0, 30, 0)), Stop("C", arr, arr + TimeSpan(0, 1, 0))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(false, "A", "C", 7, 0, 8, 0));
    std::vector<std::string> ids;
    for (int n = 0; n < t.GetTripCount(); ++n) ids.push_back(t.GetTrainID(n, 0));
    EXPECT_EQ(ids, (std::vector<std::string>{"a0700", "a0800"}));
}

TEST_F(TripSearch, TripAcrossMidnightIsJudgedByItsBasis) {
    // Leaves A at 23:50, reaches C at 0:10: in a 0-1 window by arrival, not by departure.
    d.Train(true, "night", {At("A", T(23, 50)), At("C", T(0, 10))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(t.StartAnalysis(false, "A", "C", 0, 0, 1, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(t.GetResult(0).GetRequiredTime(), TimeSpan(0, 20, 0));
    ASSERT_TRUE(t.StartAnalysis(true, "A", "C", 0, 0, 1, 0));
    EXPECT_EQ(t.GetTripCount(), 0);
    ASSERT_TRUE(t.StartAnalysis(true, "A", "C", 23, 0, 24, 0));
    EXPECT_EQ(t.GetTripCount(), 1);
}

TEST_F(TripSearch, ChainThatWouldBoardTheSameTrainTwiceEnds) {
    // 1 and 2 overtake each other in turn (2 at B and C, 1 at D), and every change goes back to B:
    // the chain would go round for ever; it is given up and the search goes on.
    d.Train(true, "1", {At("A", T(6, 0)), Stop("B", T(6, 5), T(6, 8)), Stop("C", T(6, 10), T(6, 20)),
                        Pass("D", T(6, 25)), At("E", T(6, 30))});
    d.Train(true, "2", {Stop("B", T(6, 6), T(6, 7)), Pass("C", T(6, 14)), Stop("D", T(6, 16), T(6, 28)),
                        At("E", T(6, 32))});
    d.Train(true, "3", {At("A", T(7, 0)), At("E", T(7, 20))});
    TripAnalysis& t = Run();
    ASSERT_TRUE(temp->GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 0)).has_value());
    ASSERT_TRUE(t.StartAnalysis(true, "A", "E", 0, 0, 24, 0));
    ASSERT_EQ(t.GetTripCount(), 1);
    EXPECT_EQ(t.GetTrainID(0, 0), "3");
}

TEST_F(TripSearch, KeptTrainDataGivesTheSameResults) {
    d.Train(true, "L1", {At("A", T(6, 0)), At("B", T(6, 5)), Stop("C", T(6, 10), T(6, 20)), At("D", T(6, 25)),
                         At("E", T(6, 30))});
    d.Train(true, "X", {Pass("A", T(6, 2)), Stop("B", T(6, 6), T(6, 7)), Pass("C", T(6, 14)), Pass("D", T(6, 18)),
                        At("E", T(6, 22))});
    d.Train(true, "S", {At("C", T(6, 40)), At("D", T(6, 45))});
    TripAnalysis& fresh = Run();
    TripAnalysis kept(d.core, *temp);
    kept.SetKeepTrainDataBetweenSearches(true);
    const std::vector<std::string> names = d.core.GetAllStationNames();
    for (const auto& from : names)
        for (const auto& to : names) {
            if (from == to) continue;
            const bool a = fresh.StartAnalysis(true, from, to, 0, 0, 24, 0);
            const bool b = kept.StartAnalysis(true, from, to, 0, 0, 24, 0);
            ASSERT_EQ(a, b) << from << "->" << to;
            ASSERT_EQ(fresh.GetTripCount(), kept.GetTripCount()) << from << "->" << to;
            for (int n = 0; n < fresh.GetTripCount(); ++n)
                EXPECT_EQ(fresh.GetResult(n).GetTrainIDsList(), kept.GetResult(n).GetTrainIDsList());
        }
}

// A search on a diagram of tests/data: the riding chances as "train:from-to@departure>arrival" legs.
std::vector<std::vector<std::string>> FixtureChances(const std::string& fixture, const std::string& from,
                                                     const std::string& to, int nStartHour = 0, int nStartMinute = 0,
                                                     bool bisdpt = true) {
    ChartCoreInterface core;
    EXPECT_TRUE(testing::OpenFixture(core, fixture));
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TripAnalysis trip(core, temp);
    EXPECT_TRUE(trip.StartAnalysis(bisdpt, from, to, nStartHour, nStartMinute, 24, 0));
    std::vector<std::vector<std::string>> chances;
    for (int n = 0; n < trip.GetTripCount(); ++n) {
        std::vector<std::string> legs;
        for (int i = 0; i < trip.GetTrainCount(n); ++i)
            legs.push_back(trip.GetTrainID(n, i) + ":" + trip.GetStationString(true, n, i) + "-" +
                           trip.GetStationString(false, n, i) + "@" + trip.GetTimeString(true, n, i) + ">" +
                           trip.GetTimeString(false, n, i));
        chances.push_back(legs);
    }
    return chances;
}

TEST(TripSearchFixture, BranchTrainDoesNotBlockTheConnection) {
    // 1 ends at Q; the branch train b never reaches Q, so the next train there is 2.
    EXPECT_EQ(FixtureChances("departures_where_trains_run.xml", "A", "D"),
              (std::vector<std::vector<std::string>>{{"1:A-Q@6:00>6:10", "2:Q-D@6:20>6:25"}}));
}

TEST(TripSearchFixture, NoLegFromAStationToItself) {
    // 12 would be left at J, where it was boarded, for 14: the riding chance is 14's own, and the
    // window is applied to its departure.
    EXPECT_EQ(FixtureChances("trip_same_station_change.xml", "J", "D"),
              (std::vector<std::vector<std::string>>{{"14:J-D@8:15>8:20"}}));
    EXPECT_EQ(FixtureChances("trip_same_station_change.xml", "J", "D", 8, 16), (std::vector<std::vector<std::string>>{}));
}

TEST(TripSearchFixture, BackOnATrainRiddenBeforeStaysAboard) {
    // From A to D the chain would go 1015M, 617M from B, 1015M again from C2; staying on 1015M
    // arrives at the same 6:30, on either basis.
    for (const bool bisdpt : {true, false})
        EXPECT_EQ(FixtureChances("trip_back_on_the_same_train.xml", "A", "D", 0, 0, bisdpt),
                  (std::vector<std::vector<std::string>>{{"1015M:A-D@6:00>6:30"}}));
    // From B, where 617M is boarded, 1015M is never ridden before the change back at C2: that
    // chain is a real one, leaving later than 1015M itself and so replacing it.
    EXPECT_EQ(FixtureChances("trip_back_on_the_same_train.xml", "B", "D"),
              (std::vector<std::vector<std::string>>{{"617M:B-C2@6:07>6:15", "1015M:C2-D@6:25>6:30"}}));
}

// Every ordered pair of a generated diagram (branch lines, overtaking expresses, single track with
// trains turning back, trains across midnight): a run of searches sharing what they learn gives
// every riding chance, leg, time and statistic of a fresh search, on either basis, and so does a
// run that reads the trains' times from a shared table.
TEST(TripSearchGenerated, KeptTrainDataGivesTheSameResultsForEveryPair) {
    ChartCoreInterface core;
    diagramgen::Options o;
    o.mainStations = 14;
    o.branchLines = 2;
    o.branchStations = 6;
    o.trainsPerDirection = 60;
    diagramgen::Generate(o, core);
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    TripAnalysis fresh(core, temp);
    TripAnalysis kept(core, temp);
    kept.SetKeepTrainDataBetweenSearches(true);
    // The same with the trains' times from a table shared between searches.
    TripAnalysis shared(core, temp);
    shared.SetTrainTable(std::make_shared<const TripTrainTable>(core, 4));
    shared.SetKeepTrainDataBetweenSearches(true);
    // And with the siding stations and their passing trains looked up in the table as well.
    TripAnalysis sidings(core, temp);
    sidings.SetTrainTable(std::make_shared<const TripTrainTable>(core, 4, &temp));
    sidings.SetKeepTrainDataBetweenSearches(true);
    auto describe = [](TripAnalysis& t) {
        std::ostringstream out;
        for (int n = 0; n < t.GetTripCount(); ++n) {
            for (const TripAnalysisItem& leg : t.GetResult(n).Items())
                out << leg.ID() << ' ' << leg.StartStnName() << '>' << leg.EndStnName() << ' '
                    << leg.DptTime().Ticks() << ' ' << leg.ArrTime().Ticks() << ';';
            out << t.GetResult(n).GetTripDistance() << '\n';
        }
        const TimeSpan span = t.GetMeanTripChanceSpan();
        const TimeSpan required = t.GetMeanRequiredTime();
        const float speed = t.GetMeanTripChanceSpeed();
        out << t.GetMaximumTripChanceSpan().Ticks() << ' ' << t.GetMinimumTripChanceSpan().Ticks() << ' '
            << span.Ticks() << ' ' << t.GetStandardDeviationTripChanceSpan(span).Ticks() << ' '
            << t.GetMaximumRequiredTime().Ticks() << ' ' << t.GetMinimumRequiredTime().Ticks() << ' '
            << required.Ticks() << ' ' << t.GetStandardDeviationRequiredTime(required).Ticks() << ' '
            << t.GetMaximumTripChanceSpeed() << ' ' << t.GetMinimumTripChanceSpeed() << ' ' << speed << ' '
            << t.GetStandardDeviationTripChanceSpeed(speed) << ' ' << t.GetMeanTripSpeed();
        return out.str();
    };
    const std::vector<std::string> names = core.GetAllStationNames();
    ASSERT_GT(names.size(), 20u);
    int chances = 0;
    int changes = 0;
    for (const bool bisdpt : {true, false})
        for (const auto& from : names)
            for (const auto& to : names) {
                if (from == to) continue;
                const bool a = fresh.StartAnalysis(bisdpt, from, to, 0, 0, 24, 0);
                const bool b = kept.StartAnalysis(bisdpt, from, to, 0, 0, 24, 0);
                const bool c = shared.StartAnalysis(bisdpt, from, to, 0, 0, 24, 0);
                const bool e = sidings.StartAnalysis(bisdpt, from, to, 0, 0, 24, 0);
                ASSERT_EQ(a, b) << from << "->" << to;
                ASSERT_EQ(a, c) << from << "->" << to;
                ASSERT_EQ(a, e) << from << "->" << to;
                const std::string expected = describe(fresh);
                ASSERT_EQ(expected, describe(kept)) << from << "->" << to << " basis " << bisdpt;
                ASSERT_EQ(expected, describe(shared)) << from << "->" << to << " basis " << bisdpt;
                ASSERT_EQ(expected, describe(sidings)) << from << "->" << to << " basis " << bisdpt;
                // The one-pass summary of the total analysis gives the three statistics bit for bit.
                float mean = 0, maximum = 0, minimum = 0;
                kept.GetTripChanceSpeedSummary(mean, maximum, minimum);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(mean), std::bit_cast<std::uint32_t>(fresh.GetMeanTripChanceSpeed()));
                ASSERT_EQ(std::bit_cast<std::uint32_t>(maximum),
                          std::bit_cast<std::uint32_t>(fresh.GetMaximumTripChanceSpeed()));
                ASSERT_EQ(std::bit_cast<std::uint32_t>(minimum),
                          std::bit_cast<std::uint32_t>(fresh.GetMinimumTripChanceSpeed()));
                chances += fresh.GetTripCount();
                for (int n = 0; n < fresh.GetTripCount(); ++n) changes += fresh.GetTrainCount(n) > 1;
            }
    // The diagram exercises the searches: many riding chances, some with changes of train.
    EXPECT_GT(chances, 1000);
    EXPECT_GT(changes, 0);
    // What a run learns along one route serves the next search only where it still holds: the
    // same pairs in a shuffled order, so that routes grow and shrink at either end from one search
    // to the next, or change altogether.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < names.size(); ++j)
            if (i != j) pairs.emplace_back(i, j);
    std::mt19937 random(19);
    for (std::size_t k = 0; k < pairs.size(); k += 40) {
        // Mostly runs of one origin, as the total analysis searches, and some pairs at random.
        const auto take = std::min<std::size_t>(40, pairs.size() - k);
        if ((k / 40) % 3 == 0)
            std::shuffle(pairs.begin() + static_cast<std::ptrdiff_t>(k),
                         pairs.begin() + static_cast<std::ptrdiff_t>(k + take), random);
        else if ((k / 40) % 3 == 1)
            std::reverse(pairs.begin() + static_cast<std::ptrdiff_t>(k), pairs.begin() + static_cast<std::ptrdiff_t>(k + take));
    }
    std::shuffle(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(pairs.size() / 4), random);
    // And by destination: routes that share their end and differ at the origin.
    for (std::size_t j = 0; j < names.size(); ++j)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (i != j) pairs.emplace_back(i, j);
    for (const auto& [i, j] : pairs) {
        const std::string& from = names[i];
        const std::string& to = names[j];
        const bool a = fresh.StartAnalysis(true, from, to, 0, 0, 24, 0);
        ASSERT_EQ(a, kept.StartAnalysis(true, from, to, 0, 0, 24, 0)) << from << "->" << to;
        ASSERT_EQ(a, sidings.StartAnalysis(true, from, to, 0, 0, 24, 0)) << from << "->" << to;
        const std::string expected = describe(fresh);
        ASSERT_EQ(expected, describe(kept)) << from << "->" << to << " shuffled";
        ASSERT_EQ(expected, describe(sidings)) << from << "->" << to << " shuffled";
    }
}

}  // namespace
}  // namespace velmarik
