/*
 * Tests an index of departures kept by station, direction and hour, and the search in it for the
 * train that next leaves a station after a given train has arrived. The tests first put trains
 * into a core, by hand, from a fixture or from a generator, and only then build the index with
 * Initialize and query it. Trains are compared by address, since the index hands back the core's
 * own objects. The list passed to GetNearestTrain is input and output at once: trains in it are
 * passed over in the arrival's hour, and an answer from that hour is appended.
 */
#include "tempchartcore/traintimeinfomanagement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "support/fixtures.h"
#include "tempchartcore/testdiagram.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

using namespace testdiagram;

// Another down train starting at B at a time and running on to C.
struct Departure {
    DateTime dpt;
    // Rows that give just a time get a passenger train, a type that is indexed; the freight and
    // deadhead row names its types to show that those are left out.
    TransportationType trpt = TransportationType::PassengerType;
};

// R arrives at B at `arr` (and leaves again at `dpt` unless that is empty); the others depart
// from B. `expected` is the index of the answer among the others, -1 for none.
struct NearestCase {
    const char* what;
    DateTime arr;
    std::optional<DateTime> dpt;
    std::vector<Departure> others;
    int expected;
};

// Holds no state of its own; each row builds a fresh diagram and index in the test body.
class NearestTrain : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestTrain, FindsTheNextDepartureOfTheDirection) {
    const NearestCase& c = GetParam();
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    // R leaves A five minutes before it reaches B. The search at B works from the arrival there,
    // so this call merely gives R a route.
    std::vector<Call> r = {At("A", c.arr - TimeSpan(0, 5, 0))};
    // With a departure R is itself indexed at B and has to be passed over by the search; without
    // one B is its terminal and it has no departure there.
    if (c.dpt) r.push_back(Stop("B", c.arr, *c.dpt)), r.push_back(At("C", *c.dpt + TimeSpan(0, 5, 0)));
    else r.push_back(At("B", c.arr));
    TrainItem& arriving = d.Train(true, "R", r);
    std::vector<TrainItem*> others;
    // The trains go in by row order, so `expected` can index `others` directly. Their addresses
    // are kept while more trains are added, which relies on Train returning references that stay
    // valid.
    for (std::size_t i = 0; i < c.others.size(); ++i)
        others.push_back(&d.Train(true, "O" + std::to_string(i),
                                  {At("B", c.others[i].dpt), At("C", c.others[i].dpt + TimeSpan(0, 5, 0))},
                                  c.others[i].trpt));
    d.Finish();
    TrainTimeInfoManagement mgmt(d.core);
    mgmt.Initialize();
    std::pmr::vector<TrainItem*> calculated;
    TrainItem* got = mgmt.GetNearestTrain(arriving, calculated, "B", d.Names(), d.Stations());
    // A negative index stands for the null pointer that the search returns when no train
    // qualifies.
    TrainItem* want = c.expected < 0 ? nullptr : others[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(got, want) << c.what << ": got " << (got ? got->ID() : "none");
}

// The search takes what is left of the arrival's hour, then the first train of the next hour that
// has one: after 6:40, with trains at 9:30 and 9:10, hours 6 to 8 give nothing and hour 9 gives
// 9:10, index 1. Where R leaves at 7:02 it heads hour 7 and must be stepped over to reach 7:10. An
// evening search ends with hour 23, one begun after midnight with hour 2, so from 1:20 a train at
// 2:59 is found and one at 3:00 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTrain,
    ::testing::Values(
        NearestCase{"same minute is not later", T(8, 59), {}, {{T(8, 59)}, {T(9, 5)}}, 1},
        NearestCase{"first later in the hour", T(8, 10), {}, {{T(8, 5)}, {T(8, 40)}, {T(8, 20)}}, 2},
        NearestCase{"no search past midnight", T(23, 40), {}, {{T(0, 10)}, {T(23, 30)}}, -1},
        NearestCase{"no search past 02:59 after midnight", T(1, 20), {}, {{T(3, 0)}, {T(1, 10)}}, -1},
        NearestCase{"early morning within the limit", T(1, 20), {}, {{T(2, 59)}}, 0},
        NearestCase{"never the arriving train itself", T(8, 10), T(8, 12), {{T(8, 15)}}, 0},
        NearestCase{"own departure first in the next hour", T(6, 58), T(7, 2), {{T(7, 10)}, {T(6, 50)}}, 0},
        NearestCase{"own departure alone in the next hour", T(6, 58), T(7, 2), {}, -1},
        NearestCase{"own departure alone, a later hour answers", T(6, 58), T(7, 2), {{T(8, 30)}}, 0},
        NearestCase{"later hours give their first train", T(6, 40), {}, {{T(9, 30)}, {T(9, 10)}}, 1},
        NearestCase{"freight and deadhead are not indexed", T(8, 50),
                    {},
                    {{T(8, 55), TransportationType::FreightType},
                     {T(8, 56), TransportationType::DeadheadType},
                     {T(9, 0), TransportationType::LocomotiveType},
                     {T(9, 30)}},
                    3}));

// The same question is put four times with one list, so the answers change only through what
// earlier calls have appended to it.
TEST(TrainTimeInfoManagement, CalculatedTrainsAreSkippedInTheReferenceHourAndExtended) {
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    TrainItem& r = d.Train(true, "R", {At("A", T(8, 0)), At("B", T(8, 5))});
    TrainItem& first = d.Train(true, "F", {At("B", T(8, 10)), At("C", T(8, 15))});
    TrainItem& second = d.Train(true, "S", {At("B", T(8, 20)), At("C", T(8, 25))});
    TrainItem& next = d.Train(true, "N", {At("B", T(9, 0)), At("C", T(9, 5))});
    d.Finish();
    TrainTimeInfoManagement mgmt(d.core);
    mgmt.Initialize();
    std::pmr::vector<TrainItem*> calculated;
    // R arrives at 8:05, which leaves 8:10 and 8:20 as candidates in hour 8. The first call
    // returns and records F, so the second has to move on to S.
    EXPECT_EQ(mgmt.GetNearestTrain(r, calculated, "B", d.Names(), d.Stations()), &first);
    EXPECT_EQ(mgmt.GetNearestTrain(r, calculated, "B", d.Names(), d.Stations()), &second);
    EXPECT_EQ(calculated, (std::pmr::vector<TrainItem*>{&first, &second}));
    // Later hours neither consult nor extend the list.
    EXPECT_EQ(mgmt.GetNearestTrain(r, calculated, "B", d.Names(), d.Stations()), &next);
    EXPECT_EQ(mgmt.GetNearestTrain(r, calculated, "B", d.Names(), d.Stations()), &next);
    EXPECT_EQ(calculated.size(), 2u);
}

// Whether a station has an entry and whether one of its hour lists is empty are different things:
// a departure in either direction creates the entry, with lists for both directions.
TEST(TrainTimeInfoManagement, IndexesDeparturesByHourButNeverAtTheTerminal) {
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    // B lies at 5 of 10, halfway through the 20 minutes from 8:50, so this train belongs to hour 9
    // at B although it left A in hour 8.
    d.Train(true, "late", {At("A", T(8, 50)), At("C", T(9, 10))});  // passes B at 09:00 interpolated
    d.Train(true, "early", {At("A", T(8, 40)), At("B", T(8, 45)), At("C", T(8, 50))});
    d.Train(false, "up", {At("C", T(8, 30)), At("A", T(8, 50))});
    d.Finish();
    TrainTimeInfoManagement mgmt(d.core);
    mgmt.Initialize();
    // FindStation gives an entry here because the up train starts at C; the two down trains end
    // there and must not be listed.
    EXPECT_EQ(mgmt.FindStation("C")->Trains(true).GetTrainsListPtr(8)->size(), 0u);  // only the up train
    EXPECT_EQ(mgmt.FindStation("A")->Trains(false).GetTrainsListPtr(8)->size(), 0u);
    const TrainTime_TrainsItem& b = mgmt.FindStation("B")->Trains(true);
    EXPECT_EQ(IDs(*b.GetTrainsListPtr(8)), (std::vector<std::string>{"early"}));
    EXPECT_EQ(IDs(*b.GetTrainsListPtr(9)), (std::vector<std::string>{"late"}));
    EXPECT_EQ(b.GetRecordedTime("late"), T(9, 0));
    // An hour outside the day gives null, whereas an hour without trains gives an empty list, so
    // callers have to tell the two apart.
    EXPECT_EQ(b.GetTrainsListPtr(24), nullptr);
    EXPECT_EQ(b.GetTrainsListPtr(-1), nullptr);
    // "late" was added first, so this order comes from the departure times 8:40 and 8:50 and not
    // from the order of insertion.
    EXPECT_EQ(IDs(*mgmt.FindStation("A")->Trains(true).GetTrainsListPtr(8)), (std::vector<std::string>{"early", "late"}));
}

TEST(TrainTimeInfoManagement, StationWhereEveryTrainEndsHasNoEntry) {
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}});
    TrainItem& r = d.Train(true, "R", {At("A", T(8, 0)), At("B", T(8, 5))});
    d.Finish();
    TrainTimeInfoManagement mgmt(d.core);
    mgmt.Initialize();
    // With no departure in either direction B gets no entry at all, and the search below has to
    // answer null instead of relying on one.
    EXPECT_EQ(mgmt.FindStation("B"), nullptr);
    std::pmr::vector<TrainItem*> calculated;
    EXPECT_EQ(mgmt.GetNearestTrain(r, calculated, "B", d.Names(), d.Stations()), nullptr);
}

TEST(TrainTimeInfoManagement, TrainsAreIndexedOnlyWhereTheyRun) {
    // The branch train b (J-X1-X2) has no departure at the main-line stations Q and D, and the
    // main-line trains none on the branch; the next train after 1 at Q is 2.
    ChartCoreInterface core;
    // Asserted because the lookups below dereference their results without a check.
    ASSERT_TRUE(testing::OpenFixture(core, "departures_where_trains_run.xml"));
    TrainTimeInfoManagement mgmt(core);
    mgmt.Initialize();
    // Were b given times at stations off its route, it would appear in this list beside 2.
    EXPECT_EQ(IDs(*mgmt.FindStation("Q")->Trains(true).GetTrainsListPtr(6)), (std::vector<std::string>{"2"}));
    EXPECT_EQ(mgmt.FindStation("D"), nullptr);
    EXPECT_EQ(IDs(*mgmt.FindStation("J")->Trains(true).GetTrainsListPtr(6)), (std::vector<std::string>{"1", "b"}));
    EXPECT_EQ(IDs(*mgmt.FindStation("X1")->Trains(true).GetTrainsListPtr(6)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(mgmt.FindStation("X1")->Trains(true).GetRecordedTime("b"), T(6, 14));
    const TrainItem* arriving = core.GetTrainInfo().FindTrain("1");
    ASSERT_NE(arriving, nullptr);
    std::pmr::vector<TrainItem*> calculated;
    const TrainItem* next = mgmt.GetNearestTrain(*arriving, calculated, "Q", *core.GetStationNamesForThisLineID(0),
                                                 *core.GetStationsDicForThisLineID(0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ID(), "2");
}

}  // namespace
}  // namespace velmarik

namespace velmarik {
namespace {

// The departure index built on many threads answers every question as the one built on one: the
// next train of every train at every station of every line, asked twice in a row.
TEST(TrainTimeInfoManagementThreads, ManyThreadsIndexTheTrainsAsOne) {
    ChartCoreInterface core;
    diagramgen::Options o;
    o.trainsPerDirection = 700;  // more than one block of trains
    diagramgen::Generate(o, core);
    // Builds a separate index for one thread count and asks in a fixed order, so two result
    // vectors can be compared position by position. The core is shared, so equal pointers mean the
    // same train.
    auto answers = [&core](int threads) {
        TrainTimeInfoManagement mgmt(core);
        // Has to come before Initialize, which builds the index.
        mgmt.SetThreadCount(threads);
        mgmt.Initialize();
        std::vector<const TrainItem*> out;
        for (int l = 0; l < core.GetLineCount(); ++l) {
            const StationNames* names = core.GetStationNamesForThisLineID(l);
            const StationMap* stations = core.GetStationsDicForThisLineID(l);
            for (const std::string& stn : *names)
                for (bool down : {true, false})
                    for (const auto& t : core.GetTrainInfo().GetTrains(down)) {
                        // Fresh for each pair of calls and shared within the pair: the second call
                        // must pass over the first answer if that lay in the arrival's hour.
                        std::pmr::vector<TrainItem*> tried;
                        out.push_back(mgmt.GetNearestTrain(*t, tried, stn, *names, *stations));
                        out.push_back(mgmt.GetNearestTrain(*t, tried, stn, *names, *stations));
                    }
        }
        return out;
    };
    const std::vector<const TrainItem*> one = answers(1);
    // Keeps the comparison meaningful: vectors made up almost wholly of nulls would be equal
    // whatever the index held.
    ASSERT_GT(std::count_if(one.begin(), one.end(), [](const TrainItem* t) { return t != nullptr; }), 1000);
    EXPECT_EQ(answers(4), one);
    // Zero is accepted as a thread count too and must not change an answer.
    EXPECT_EQ(answers(0), one);
}

}  // namespace
}  // namespace velmarik
