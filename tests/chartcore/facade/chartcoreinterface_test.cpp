// The facade's state, its queries, and the grid commands that need no dialog.
#include "chartcore/facade/chartcoreinterface.h"

#include <gtest/gtest.h>

#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddBranchLine;
using testing::AddStations;
using testing::AddTrain;
using testing::At;
using testing::FacadeHarness;
using testing::FakeGrid;

// Main line A B C D; branch 支線 of own stations X, Y starting at junction B.
void BuildBranchedRoute(ChartCoreInterface& core) {
    // Changes the lines only. The per-line station cache stays unbuilt, so a test that needs it
    // must run OnEditLines afterwards.
    AddStations(*core.GetLineInfo(0), {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}});
    LineInfo& branch = AddBranchLine(core, "支線", "B", 0.0f, "", 0.0f);
    AddStations(branch, {{"X", 2}, {"Y", 4}});
}

TEST(ChartCoreInterfaceTest, StartsAsAnEmptyDiagramWithTheMainLine) {
    ChartCoreInterface core;
    EXPECT_FALSE(core.Modified());
    EXPECT_EQ(core.Version(), 0.0f);
    ASSERT_EQ(core.GetLineCount(), 1);
    EXPECT_EQ(core.GetLineInfo(0)->Name(), "本線");
    EXPECT_TRUE(core.GetLineInfo(0)->IsMainLine());
    EXPECT_EQ(core.GetLineInfo(0)->GetStationInfo().GetStationCount(), 0);
    // An ID outside the list, too high or negative, gives null, so callers must check before they
    // use the result.
    EXPECT_EQ(core.GetLineInfo(1), nullptr);
    EXPECT_EQ(core.GetLineInfo(-1), nullptr);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true) + core.GetTrainInfo().GetTrainCount(false), 0);
    EXPECT_EQ(core.GetStationNamesForThisLineID(0), nullptr);
}

TEST(ChartCoreInterfaceTest, ClearAllInfoResetsTheDiagramButKeepsTimetableSettingsAndVersion) {
    FacadeHarness h;
    ChartCoreInterface& core = h.core;
    BuildBranchedRoute(core);
    AddTrain(core, true, "101", {{"A", 10, 0}});
    core.dgSetting().SetScale(10);
    core.TSetting().SetSecondDisplayType(true);
    core.SetVersion(2.5f);
    core.OnEditLines();  // cancelled: builds the cache
    // Makes sure the cache is there, so that the null after clearing shows it was dropped.
    ASSERT_NE(core.GetStationNamesForThisLineID(0), nullptr);
    core.SetModified(true);

    core.ClearAllInfo();

    EXPECT_FALSE(core.Modified());
    ASSERT_EQ(core.GetLineCount(), 1);
    EXPECT_EQ(core.GetLineInfo(0)->Name(), "本線");
    EXPECT_TRUE(core.GetLineInfo(0)->IsMainLine());
    EXPECT_EQ(core.GetLineInfo(0)->GetStationInfo().GetStationCount(), 0);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 0);
    EXPECT_EQ(core.GetStationNamesForThisLineID(0), nullptr);
    // With the cache gone the answer is -1, not 0, so it cannot be taken for a line without
    // stations.
    EXPECT_EQ(core.GetStationCountForThisLineID(0), -1);
    EXPECT_EQ(core.GetLineIDFromStationName("A"), -1);
    // Compared with a newly made DiagramSetting instead of a number, so the test follows the
    // default if that changes.
    EXPECT_EQ(core.dgSetting().Scale(), DiagramSetting().Scale());
    EXPECT_TRUE(core.TSetting().SecondDisplayType());
    EXPECT_EQ(core.Version(), 2.5f);
}

TEST(ChartCoreInterfaceTest, StationQueriesCoverEveryLine) {
    FacadeHarness h;
    ChartCoreInterface& core = h.core;
    BuildBranchedRoute(core);

    // Line by line in order of distance. B appears once although the branch starts there, because
    // a line's own stations do not include its junctions.
    EXPECT_EQ(core.GetAllStationNames(), (std::vector<std::string>{"A", "B", "C", "D", "X", "Y"}));
    const StationMap all = core.GetStationsDic();
    EXPECT_EQ(all.size(), 6u);
    ASSERT_NE(core.GetStationFromName("Y"), nullptr);
    EXPECT_EQ(core.GetStationFromName("Y")->Distance(), 4.0f);
    EXPECT_EQ(core.GetStationFromName("Z"), nullptr);
    // The map shares the lines' own records.
    EXPECT_EQ(all.at("B").get(), core.GetStationFromName("B"));

    // The per-line views exist only once the cache is built.
    EXPECT_EQ(core.GetLineIDFromStationName("X"), -1);
    // The fake dialog cancels, but the command builds the cache all the same.
    h.core.OnEditLines();
    EXPECT_EQ(core.GetLineIDFromStationName("B"), 0);  // junction: main line first
    EXPECT_EQ(core.GetLineIDFromStationName("X"), 1);
    EXPECT_EQ(core.GetLineIDFromStationName("Z"), -1);
    ASSERT_NE(core.GetStationNamesForThisLineID(1), nullptr);
    // Unlike the list of all stations, the per-line list begins with the junction, which is why
    // the count below is 3 and not 2.
    EXPECT_EQ(*core.GetStationNamesForThisLineID(1), (std::vector<std::string>{"B", "X", "Y"}));
    EXPECT_EQ(core.GetStationCountForThisLineID(1), 3);
    EXPECT_EQ(core.GetStationsDicForThisLineID(2), nullptr);
}

TEST(ChartCoreInterfaceTest, FindTimetableItemInThisLineLooksAtTheLinesOwnStations) {
    ChartCoreInterface core;
    BuildBranchedRoute(core);
    TrainItem& onBranch = AddTrain(core, true, "1", {{"B", 10, 0}, {"X", 10, 5}});
    TrainItem& junctionOnly = AddTrain(core, true, "2", {{"B", 11, 0}});

    EXPECT_TRUE(core.FindTimetableItemInThisLine(onBranch, 1));
    EXPECT_TRUE(core.FindTimetableItemInThisLine(onBranch, 0));
    EXPECT_FALSE(core.FindTimetableItemInThisLine(junctionOnly, 1));  // B is not the branch's own station
    EXPECT_FALSE(core.FindTimetableItemInThisLine(onBranch, 2));
    EXPECT_FALSE(core.FindTimetableItemInThisLine(onBranch, -1));
}

// The typed-time walk: the user types 5 into B's departure cell of the down grid; the neighbour
// below (1058) completes it to 10:05, which moves B's departure and keeps its arrival.
TEST(ChartCoreInterfaceTest, TypedTimeFromEntryToEnd) {
    FacadeHarness h;
    ChartCoreInterface& core = h.core;
    AddStations(*core.GetLineInfo(0), {{"A", 0}, {"B", 5, true, true}, {"C", 10}});
    // B is given as leaving at 10:02 after a stop of 2 minutes, so it arrives at 10:00, the time
    // that must survive the edit.
    TrainItem& train = AddTrain(core, true, "101", {{"A", 9, 50}, {"B", 10, 2, 0, 2}, {"C", 10, 58}});
    ASSERT_EQ(train.GetStartStopStationsInfo().StartStnName(), "");  // not yet derived

    // B shows both arrival and departure and so takes two rows: A is row 0, B's arrival row 1, B's
    // departure row 2 and C row 3.
    FakeGrid grid = FakeGrid::ForStations({{"A"}, {"B", true, true}, {"C"}}, 1);
    grid.SetText(0, 3, "950");
    grid.SetText(1, 3, "1000");
    grid.SetText(2, 3, "5");  // the typed text
    grid.SetText(3, 3, "1058");
    grid.Click(2, 3);

    // The result is the position of the changed train; 0 is 101, the only one.
    EXPECT_EQ(core.OnModifyTime(true, grid, true), 0);

    EXPECT_EQ(train.GetTime(true, "B"), At(10, 5));
    EXPECT_EQ(train.GetTime(false, "B"), At(10, 0));
    // The names were empty before the call, so the command itself must derive them after storing
    // the time.
    EXPECT_EQ(train.GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(train.GetStartStopStationsInfo().EndStnName(), "C");
    EXPECT_TRUE(core.Modified());
    EXPECT_TRUE(h.messages.shown.empty());
}

TEST(ChartCoreInterfaceTest, ModifyTimeOnARowLabelChangesNothing) {
    FacadeHarness h;
    AddStations(*h.core.GetLineInfo(0), {{"A", 0}});
    AddTrain(h.core, true, "101", {{"A", 9, 50}});
    FakeGrid grid = FakeGrid::ForStations({{"A"}}, 1);
    // Column 1 lies before the first train column, 3, so no train belongs to the cell and the
    // result is -1.
    grid.Click(0, 1);
    EXPECT_EQ(h.core.OnModifyTime(true, grid, true), -1);
    EXPECT_FALSE(h.core.Modified());
}

TEST(ChartCoreInterfaceTest, AddTrainAndMoveTrainSetModified) {
    FacadeHarness h;
    AddStations(*h.core.GetLineInfo(0), {{"A", 0}});
    AddTrain(h.core, true, "1", {});
    AddTrain(h.core, true, "2", {});
    FakeGrid grid = FakeGrid::ForStations({{"A"}}, 2);

    // Column 3 is train 1, so the new train goes to position 1 and the order becomes 1, new, 2.
    grid.Click(0, 3);
    EXPECT_TRUE(h.core.OnAddTrain(true, grid));  // inserted after the first train
    EXPECT_TRUE(h.core.Modified());
    EXPECT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 3);

    h.core.SetModified(false);
    // Without a current cell there is nothing to move: the result is empty and Modified stays
    // clear.
    grid.ClearCurrentCell();
    EXPECT_EQ(h.core.OnMoveTrain(true, true, grid), std::nullopt);
    EXPECT_FALSE(h.core.Modified());
    // After the insertion column 4 stands for the new train, at position 1. Moving it forward
    // swaps it with train 1 and gives new, 1, 2.
    grid.Click(0, 4);
    EXPECT_EQ(h.core.OnMoveTrain(true, true, grid), (GridCell{0, 4}));
    EXPECT_TRUE(h.core.Modified());
    // The number the added train was given by the command, as the test never set one.
    EXPECT_EQ(h.core.GetTrainInfo().GetTrain(true, 0)->ID(), "列車[1]");
    EXPECT_EQ(h.core.GetTrainInfo().GetTrain(true, 1)->ID(), "1");
}

}  // namespace
}  // namespace velmarik
