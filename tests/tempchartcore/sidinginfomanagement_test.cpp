#include "tempchartcore/sidinginfomanagement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tempchartcore/testdiagram.h"
#include "tools/diagramgen/diagramgen.h"

namespace velmarik {
namespace {

using namespace testdiagram;
using Strings = std::vector<std::string>;

// Main line A-B-C-D. The local L waits at B from 10:05 to 10:12; the express E passes B at an
// interpolated 10:06; the up train U is alone in its direction and stops long at C.
struct BasicSiding : ::testing::Test {
    TestDiagram d;
    SidingInfoManagement mgmt{d.core};
    void SetUp() override {
        d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}});
        d.Train(true, "L", {At("A", T(10, 0)), Stop("B", T(10, 5), T(10, 12)), At("C", T(10, 17))});
        d.Train(true, "E", {At("A", T(10, 3)), At("C", T(10, 9))});
        d.Train(false, "U", {At("D", T(10, 0)), Stop("C", T(10, 5), T(10, 15)), At("A", T(10, 30))});
        d.Finish();
    }
};

TEST_F(BasicSiding, WaitingTrainAndItsPassingTrainAreRelated) {
    mgmt.Initialize();
    EXPECT_EQ(IDs(mgmt.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), Strings{"E"});
    EXPECT_EQ(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 0)), Strings{"B"});
    // The passing train waits nowhere, and a lone train of a direction has nobody to wait for.
    EXPECT_FALSE(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 1)).has_value());
    EXPECT_FALSE(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(false, 0)).has_value());
    EXPECT_TRUE(mgmt.GetSidingTrains(true, "C", "L", d.Names(), d.Stations()).empty());
    EXPECT_TRUE(mgmt.GetSidingTrains(true, "B", "E", d.Names(), d.Stations()).empty());
}

TEST_F(BasicSiding, UpdateThatRemovesTheLastPassingTrainKeepsTheStation) {
    mgmt.Initialize();
    TrainItem& e = *d.core.GetTrainInfo().GetTrain(true, 1);
    // The express now runs after the local has left B.
    TestDiagram::SetCalls(e, {At("A", T(10, 13)), At("C", T(10, 19))});
    d.Finish();
    mgmt.UpdateInfoForThisTrain(e);
    EXPECT_EQ(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 0)), Strings{"B"});
    EXPECT_TRUE(mgmt.GetSidingTrains(true, "B", "L", d.Names(), d.Stations()).empty());
    // A full build drops the empty station.
    mgmt.Initialize();
    EXPECT_FALSE(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 0)).has_value());
}

TEST_F(BasicSiding, UpdatesDeriveAgainWithoutDuplicates) {
    TrainItem& l = *d.core.GetTrainInfo().GetTrain(true, 0);
    TrainItem& e = *d.core.GetTrainInfo().GetTrain(true, 1);
    mgmt.UpdateInfoForThisTrain(true, 0);
    EXPECT_EQ(IDs(mgmt.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), Strings{"E"});
    mgmt.UpdateInfoForTheseTrains({&l, &e});
    ASSERT_NE(mgmt.FindSidingItem("L"), nullptr);
    EXPECT_EQ(mgmt.FindSidingItem("L")->FindStation("B")->SidedTrainIDs(), Strings{"E"});
    // An index outside the list changes nothing.
    mgmt.UpdateInfoForThisTrain(true, 7);
    mgmt.UpdateInfoForThisTrain(true, -1);
    EXPECT_EQ(IDs(mgmt.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())), Strings{"E"});
}

TEST(SidingInfoManagement, PassingTrainsComeInOrderOfDepartureAndListOrderOnTies) {
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    d.Train(true, "L", {At("A", T(9, 50)), Stop("B", T(10, 0), T(10, 30)), At("C", T(10, 40))});
    d.Train(true, "late", {At("A", T(10, 15)), Pass("B", T(10, 20)), At("C", T(10, 25))});
    d.Train(true, "tieA", {At("A", T(10, 5)), Pass("B", T(10, 10)), At("C", T(10, 15))});
    d.Train(true, "early", {At("A", T(10, 0)), Pass("B", T(10, 5)), At("C", T(10, 10))});
    d.Train(true, "tieB", {At("A", T(10, 6)), Pass("B", T(10, 10)), At("C", T(10, 14))});
    d.Finish();
    SidingInfoManagement mgmt(d.core);
    mgmt.Initialize();
    EXPECT_EQ(IDs(mgmt.GetSidingTrains(true, "B", "L", d.Names(), d.Stations())),
              (Strings{"early", "tieA", "tieB", "late"}));
}

// The indexed query of the component against the plain scan of the station entry, for every
// waiting train, every station it waits at and every line's lists; returns the number of
// non-empty answers compared and counts the differences.
int CompareWithScan(const ChartCoreInterface& core, const SidingInfoManagement& mgmt,
                    const std::vector<std::pair<bool, std::string>>& waiting, int& differences) {
    int nonEmpty = 0;
    for (const auto& [down, id] : waiting) {
        const SidingItem* siding = mgmt.FindSidingItem(id);
        if (!siding) continue;
        for (const std::string& stn : siding->GetSidingStationNames(core)) {
            for (int l = 0; l < core.GetLineCount(); ++l) {
                const StationNames& names = *core.GetStationNamesForThisLineID(l);
                const StationMap& stations = *core.GetStationsDicForThisLineID(l);
                const auto fast = mgmt.GetSidingTrains(down, stn, id, names, stations);
                const auto scan = siding->GetSidingTrains(down, stn, names, stations, core);
                if (fast != scan) ++differences;
                if (!fast.empty()) ++nonEmpty;
            }
        }
    }
    return nonEmpty;
}

TEST(SidingInfoManagement, QueriesEqualThePlainScanAlsoWhenTrainsChangeUnannounced) {
    ChartCoreInterface core;
    diagramgen::Generate(diagramgen::Options{}, core);
    SidingInfoManagement mgmt(core);
    mgmt.Initialize();
    TrainInfo& info = core.GetTrainInfo();
    std::vector<std::pair<bool, std::string>> waiting;
    for (bool down : {true, false})
        for (const auto& t : info.GetTrains(down))
            if (mgmt.FindSidingItem(t->ID())) waiting.emplace_back(down, t->ID());
    ASSERT_GT(waiting.size(), 10u);
    int differences = 0;
    EXPECT_GT(CompareWithScan(core, mgmt, waiting, differences), 100);
    EXPECT_EQ(differences, 0) << "after Initialize";
    {
        // A run that promises to change nothing, with a nested one: the same answers.
        const SidingInfoManagement::UnchangedScope run(mgmt);
        const SidingInfoManagement::UnchangedScope part(mgmt);
        EXPECT_GT(CompareWithScan(core, mgmt, waiting, differences), 100);
        EXPECT_EQ(differences, 0) << "in an unchanged scope";
    }

    // Trains change without the component being told: a passing train is copied to the front of
    // its list (its ID twice in the list), another passing train leaves the model, and a third
    // is renamed.
    const SidingItem& first = *mgmt.FindSidingItem(waiting[0].second);
    const std::vector<std::string> passing = first.FindStation(first.GetSidingStationNames(core)[0])->SidedTrainIDs();
    const bool down = waiting[0].first;
    auto indexOf = [&](const std::string& id) {
        const TrainList& trains = info.GetTrains(down);
        for (std::size_t i = 0; i < trains.size(); ++i)
            if (trains[i]->ID() == id) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(indexOf(passing[0]), 0);
    info.InsertTrain(down, 0, std::make_unique<TrainItem>(*info.GetTrain(down, indexOf(passing[0]))));
    int seen = CompareWithScan(core, mgmt, waiting, differences);
    EXPECT_EQ(differences, 0) << "after a copy";
    std::vector<std::string> others;
    for (const auto& [d, id] : waiting)
        if (d == down)
            for (const std::string& stn : mgmt.FindSidingItem(id)->GetSidingStationNames(core))
                for (const std::string& p : mgmt.FindSidingItem(id)->FindStation(stn)->SidedTrainIDs())
                    if (p != passing[0] && std::find(others.begin(), others.end(), p) == others.end())
                        others.push_back(p);
    ASSERT_GE(others.size(), 2u);
    info.RemoveTrain(down, indexOf(others[0]));
    seen += CompareWithScan(core, mgmt, waiting, differences);
    EXPECT_EQ(differences, 0) << "after a removal";
    info.GetTrain(down, indexOf(others[1]))->SetID("renamed");
    seen += CompareWithScan(core, mgmt, waiting, differences);
    EXPECT_EQ(differences, 0) << "after a renaming";

    // An announced change of one train, then the answers again.
    mgmt.UpdateInfoForThisTrain(*info.GetTrain(down, 0));
    seen += CompareWithScan(core, mgmt, waiting, differences);
    EXPECT_EQ(differences, 0) << "after an update";
    EXPECT_GT(seen, 300);
}

// The waiting train W stops at B; the passing train P passes B at the given time. W may come
// from branch line 1 (which ends at B) and may leave onto branch line 2 (which starts at B).
struct SidingCase {
    const char* what;
    DateTime stopStart, stopEnd, pass;
    bool fromBranch, toBranch;
    bool siding;
};

class SidingRule : public ::testing::TestWithParam<SidingCase> {};

TEST_P(SidingRule, DecidesWhetherTheStopIsASiding) {
    const SidingCase& c = GetParam();
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}, {"C", 10}});
    d.Line("in", {{"X1", 0}, {"X2", 3}}, "", 0.0f, "B", 6.0f);
    d.Line("out", {{"Y1", 3}, {"Y2", 6}}, "B", 0.0f);
    std::vector<Call> w;
    if (c.fromBranch) w = {At("X1", T(9, 50))};
    else w = {At("A", T(9, 55))};
    w.push_back(Stop("B", c.stopStart, c.stopEnd));
    w.push_back(c.toBranch ? At("Y2", T(10, 30)) : At("C", T(10, 30)));
    d.Train(true, "W", w);
    d.Train(true, "P", {At("A", T(9, 58)), Pass("B", c.pass), At("C", T(10, 20))});
    d.Finish();
    SidingInfoManagement mgmt(d.core);
    mgmt.Initialize();
    EXPECT_EQ(!mgmt.GetSidingTrains(true, "B", "W", d.Names(), d.Stations()).empty(), c.siding) << c.what;
    // The passing train never counts as waiting.
    EXPECT_FALSE(mgmt.GetSidingStationNames(*d.core.GetTrainInfo().GetTrain(true, 1)).has_value()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SidingRule,
    ::testing::Values(
        SidingCase{"passes inside the stop", T(10, 0), T(10, 10), T(10, 5), false, false, true},
        SidingCase{"stop of exactly one minute", T(10, 0), T(10, 1), T(10, 0, 30), false, false, false},
        SidingCase{"stop of one minute one second", T(10, 0), T(10, 1, 1), T(10, 0, 30), false, false, true},
        SidingCase{"equal arrival, same line", T(10, 0), T(10, 10), T(10, 0), false, false, false},
        SidingCase{"equal arrival, from another line", T(10, 0), T(10, 10), T(10, 0), true, false, true},
        SidingCase{"equal arrival, leaving to another line", T(10, 0), T(10, 10), T(10, 0), false, true, false},
        SidingCase{"equal departure, same line", T(10, 0), T(10, 10), T(10, 10), false, false, false},
        SidingCase{"equal departure, to another line", T(10, 0), T(10, 10), T(10, 10), false, true, true},
        SidingCase{"equal departure, coming from another line", T(10, 0), T(10, 10), T(10, 10), true, false,
                   false},
        SidingCase{"passes before the stop", T(10, 0), T(10, 10), T(9, 59), false, false, false}));

struct CrossCase {
    const char* what;
    DateTime d1, a1, d2, a2;
    bool expected;
};

class PossibleToCross : public ::testing::TestWithParam<CrossCase> {};

TEST_P(PossibleToCross, ComparesTheRunsWithTheEarlyMorningMovedOn) {
    const CrossCase& c = GetParam();
    TestDiagram d;
    d.Line("main", {{"A", 0}, {"B", 5}});
    TrainItem& t1 = d.Train(true, "1", {At("A", c.d1), At("B", c.a1)});
    // The second train runs up, so its origin is the last station in line order.
    TrainItem& t2 = d.Train(false, "2", {At("B", c.d2), At("A", c.a2)});
    d.Finish();
    SidingInfoManagement mgmt(d.core);
    EXPECT_EQ(mgmt.IsPossibleToCross(t1, t2), c.expected) << c.what;
    EXPECT_EQ(mgmt.IsPossibleToCross(t2, t1), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PossibleToCross,
    ::testing::Values(
        CrossCase{"late evening and after midnight", T(23, 0), T(23, 50), T(1, 30), T(1, 55), false},
        CrossCase{"second runs across midnight", T(23, 0), T(23, 50), T(23, 40), T(0, 30), true},
        CrossCase{"touching runs", T(10, 0), T(11, 0), T(11, 0), T(12, 0), true},
        CrossCase{"disjoint runs", T(10, 0), T(11, 0), T(11, 1), T(12, 0), false},
        CrossCase{"midnight itself is not moved", T(23, 0), T(0, 0), T(23, 30), T(23, 45), false},
        CrossCase{"both across midnight", T(21, 0), T(0, 0), T(23, 30), T(2, 30), true}));

}  // namespace
}  // namespace velmarik

namespace velmarik {
namespace {

// Every waiting train with its stations and passing trains, in registration order.
std::string Relations(const ChartCoreInterface& core, const SidingInfoManagement& mgmt) {
    std::string out;
    for (bool down : {true, false})
        for (const auto& t : core.GetTrainInfo().GetTrains(down)) {
            const SidingItem* item = mgmt.FindSidingItem(t->ID());
            if (!item) continue;
            out += t->ID() + ":";
            for (const std::string& stn : item->GetSidingStationNames(core)) {
                out += " " + stn + "<";
                for (const std::string& id : item->FindStation(stn)->SidedTrainIDs()) out += id + ",";
            }
            out += "\n";
        }
    return out;
}

// The pairs derived on many threads register the same relations in the same order as on one:
// branch lines, single track, trains across midnight.
TEST(SidingInfoManagementThreads, ManyThreadsDeriveTheRelationsOfOne) {
    for (const bool bSingleTrack : {true, false}) {
        ChartCoreInterface core;
        diagramgen::Options o;
        o.trainsPerDirection = 150;
        o.singleTrackSections = bSingleTrack;
        diagramgen::Generate(o, core);
        SidingInfoManagement one(core);
        one.SetThreadCount(1);
        one.Initialize();
        const std::string expected = Relations(core, one);
        ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 10);
        for (const int threads : {2, 7, 0}) {
            SidingInfoManagement many(core);
            many.SetThreadCount(threads);
            many.Initialize();
            EXPECT_EQ(Relations(core, many), expected) << threads << " threads";
        }
    }
}

}  // namespace
}  // namespace velmarik
