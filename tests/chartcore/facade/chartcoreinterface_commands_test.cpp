// The facade's grid and diagram commands: refusals, follow-up and the Modified flag.
#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"
#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddStations;
using testing::AddTrain;
using testing::At;
using testing::FacadeHarness;
using testing::FakeGrid;

// Stations A B C, three down trains and one up train.
struct CommandsTest : ::testing::Test {
    // The down trains 101, 103 and 105 leave A at 10:00, 11:00 and 12:00. Adding them here does
    // not derive their start and end stations; those names stay empty until a command computes
    // them, which the stop type test uses.
    CommandsTest() {
        AddStations(*h.core.GetLineInfo(0), {{"A", 0}, {"B", 5}, {"C", 10}});
        for (int i = 0; i < 3; ++i)
            AddTrain(h.core, true, std::to_string(101 + 2 * i), {{"A", 10 + i, 0}, {"B", 10 + i, 10}, {"C", 10 + i, 20}});
        AddTrain(h.core, false, "102", {{"C", 10, 0}, {"A", 10, 20}});
        // Columns 0 to 2 are headers and the trains begin at column 3, so column c is train c - 3.
        // Each station has one row here.
        grid = FakeGrid::ForStations({{"A"}, {"B"}, {"C"}}, 3);
    }
    // Looks the train up by its present index, so after a deletion the same index can name a
    // different train.
    TrainItem& Down(int i) { return *h.core.GetTrainInfo().GetTrain(true, i); }

    // A question for which no answer was queued counts as No.
    FacadeHarness h;
    FakeGrid grid;
};

TEST_F(CommandsTest, DeleteTrainAnsweredNoStillReturnsTheSelectionAndSetsModified) {
    grid.Click(1, 4);
    const auto result = h.core.OnDeleteTrain(true, grid);
    ASSERT_TRUE(result.has_value());
    // The return value and Modified are the same as after a real deletion, so neither tells
    // whether trains were removed; only the count does.
    EXPECT_EQ(*result, std::vector<int>{1});
    EXPECT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 3);
    EXPECT_TRUE(h.core.Modified());
    EXPECT_EQ(h.messages.Last().caption, "削除確認");
}

TEST_F(CommandsTest, DeleteTrainOfAHeaderSelectionIsRefusedWithoutModified) {
    // Column 2 is the last header column, one left of the first train.
    grid.Click(1, 2);
    EXPECT_EQ(h.core.OnDeleteTrain(true, grid), std::nullopt);
    EXPECT_FALSE(h.core.Modified());
    EXPECT_EQ(h.messages.Last().text, "列車のみを正しく選択してください");
}

TEST_F(CommandsTest, DeleteTrainAnsweredYesRemovesTheTrains) {
    // Columns 3 and 5 are trains 0 and 2, so 103 is left and moves to index 0.
    grid.Select({{0, 3}, {0, 5}});
    grid.SetCurrentCell(0, 3);
    h.messages.Answer(DialogResult::Yes);
    EXPECT_EQ(h.core.OnDeleteTrain(true, grid), (std::vector<int>{0, 2}));
    ASSERT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(Down(0).ID(), "103");
}

TEST_F(CommandsTest, MergeTrainsRefusals) {
    struct Case {
        std::vector<GridCell> selection;
        const char* message;
    };
    // A single header cell spoils the whole selection, even with two trains beside it. Two cells
    // in one column are one train, not two.
    const Case cases[] = {
        {{{0, 1}, {0, 3}, {0, 4}}, "列車が選択されていません"},
        {{{0, 3}, {1, 3}}, "2つ以上の列車を選択してください"},
        {{{0, 9}, {0, 3}}, "2つ以上の列車を選択してください"},  // column 9 names no train
    };
    for (const Case& c : cases) {
        grid.Select(c.selection);
        EXPECT_EQ(h.core.OnMergeTrains(true, grid), nullptr);
        EXPECT_EQ(h.messages.Last().text, c.message);
        EXPECT_EQ(h.messages.Last().caption, "エラー");
        EXPECT_EQ(h.messages.Last().icon, MessageIcon::Error);
    }
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(CommandsTest, MergeTrainsFromDiagramRefusesFewTrainsAndBothDirections) {
    EXPECT_EQ(h.core.OnMergeTrainsFromDiagram({&Down(0)}), nullptr);
    EXPECT_EQ(h.messages.Last().text, "2つ以上の列車を選択してください");
    // Two trains pass the count check, so this pair reaches the check of the direction.
    EXPECT_EQ(h.core.OnMergeTrainsFromDiagram({&Down(0), h.core.GetTrainInfo().GetTrain(false, 0)}), nullptr);
    EXPECT_EQ(h.messages.Last().text, "上下の列車を合成することはできません");
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(CommandsTest, SplitMergeFromTimetableNeedsExactlyOneTrain) {
    grid.Select({{0, 3}, {0, 4}});
    // Refusals return Cancel, just as a dismissed dialog would; the message is what tells them
    // apart.
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromTimetable(true, grid), DialogResult::Cancel);
    EXPECT_EQ(h.messages.Last().text, "複数選択は許可されていません");
    grid.Select({});
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromTimetable(true, grid), DialogResult::Cancel);
    EXPECT_EQ(h.messages.Last().text, "列車が選択されていません");
    // Column 8 would be train 5 of three, so it counts as no train at all, not as a wrong cell.
    grid.Select({{0, 8}});
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromTimetable(true, grid), DialogResult::Cancel);
    EXPECT_EQ(h.messages.Last().text, "列車が選択されていません");
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(CommandsTest, SplitMergeFromDiagramChecks) {
    // Null is ignored without a message, while the empty list further down is reported.
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromDiagram(nullptr), DialogResult::Cancel);
    EXPECT_TRUE(h.messages.shown.empty());
    const std::vector<TrainItem*> two{&Down(0), &Down(1)};
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromDiagram(&two), DialogResult::Cancel);
    EXPECT_EQ(h.messages.Last().text, "複数選択は許可されていません");
    const std::vector<TrainItem*> none;
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromDiagram(&none), DialogResult::Cancel);
    EXPECT_EQ(h.messages.Last().text, "列車が選択されていません");
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(CommandsTest, DeleteTrainsContextMenuRemovesTheGivenTrainsAndReturnsTheirIndexesAscending) {
    TrainItem* first = &Down(0);
    TrainItem* third = &Down(2);
    // The trains are passed in reverse, but the indexes come back sorted and are those from before
    // the deletion. No Yes is queued, so this command does not depend on an answer as
    // OnDeleteTrain does.
    EXPECT_EQ(h.core.OnDeleteTrainsContextMenu(true, {third, first}), (std::vector<int>{0, 2}));
    ASSERT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(Down(0).ID(), "103");
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(CommandsTest, StopTypeChangeRecomputesTheSelectedTrains) {
    // Row 1 is B and column 4 is train 1.
    grid.Select({{1, 4}});
    const auto result = h.core.OnModifyStopType(true, grid, StopType::PassageType);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::vector<int>{1});
    EXPECT_TRUE(Down(1).IsPassage("B"));
    // The name was empty before the command, so "A" shows that the derived stations were computed
    // for this train.
    EXPECT_EQ(Down(1).GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(Down(0).GetStartStopStationsInfo().StartStnName(), "");  // not among the selection
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(CommandsTest, GridCommandsThatAreRefusedLeaveModifiedAlone) {
    // One header cell next to a proper time cell is enough to refuse the whole selection.
    grid.Select({{1, 2}, {1, 4}});
    EXPECT_EQ(h.core.OnModifyStopType(true, grid, StopType::PassageType), std::nullopt);
    EXPECT_EQ(h.core.OnTimeClear(true, grid), std::nullopt);
    EXPECT_EQ(h.core.DoTimePaste(true, grid), std::nullopt);
    EXPECT_EQ(h.core.OnTimeDelete(true, grid), std::nullopt);
    EXPECT_FALSE(h.core.Modified());
    for (const auto& m : h.messages.shown) EXPECT_EQ(m.text, "時刻のみを正しく選択してください");
}

TEST_F(CommandsTest, TimeDeleteAnsweredNoDoesNothingAndYesRemovesTheEntries) {
    grid.Select({{1, 3}});
    // Unlike OnDeleteTrain, a No here returns nothing and leaves Modified alone.
    EXPECT_EQ(h.core.OnTimeDelete(true, grid), std::nullopt);
    EXPECT_TRUE(Down(0).FindThisTimeTableItem("B"));
    EXPECT_FALSE(h.core.Modified());

    h.messages.Answer(DialogResult::Yes);
    EXPECT_EQ(h.core.OnTimeDelete(true, grid), std::vector<int>{0});
    EXPECT_FALSE(Down(0).FindThisTimeTableItem("B"));
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(CommandsTest, CopyAndPasteGoThroughTheFacadesClipboard) {
    // Copying takes the text shown in the cells, and the fake grid does not fill it from the
    // trains, so it is set by hand.
    grid.SetText(0, 3, "1000");
    grid.SetText(1, 3, "1010");
    grid.SetText(2, 3, "1020");
    grid.Select({{0, 3}, {1, 3}, {2, 3}});
    h.core.DoTimeCopy(true, grid);
    EXPECT_FALSE(h.core.Modified());
    ASSERT_TRUE(h.clipboard.text.has_value());
    // Rows are joined by CR LF with none after the last.
    EXPECT_EQ(*h.clipboard.text, "1000\r\n1010\r\n1020");

    // A fourth train without times is the target. The grid must grow to 3 header + 4 train columns
    // before column 6 can be selected.
    AddTrain(h.core, true, "107", {});
    grid.SetSize(3, 7);
    // Only the top cell is selected; the three copied rows fill downwards from it, so "1020" lands
    // at C.
    grid.Select({{0, 6}});
    EXPECT_EQ(h.core.DoTimePaste(true, grid), std::vector<int>{3});
    EXPECT_EQ(Down(3).GetTime(true, "C"), At(10, 20));
    EXPECT_EQ(Down(3).GetStartStopStationsInfo().EndStnName(), "C");
    EXPECT_TRUE(h.core.Modified());
}

}  // namespace
}  // namespace velmarik
