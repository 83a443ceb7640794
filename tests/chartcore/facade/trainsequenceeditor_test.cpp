// The manual train order: the two-step move and the columns the dialog shows.
#include "chartcore/facade/trainsequenceeditor.h"

#include <gtest/gtest.h>

#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddStations;
using testing::AddTrain;

struct TrainSequenceEditorTest : ::testing::Test {
    TrainSequenceEditorTest() {
        AddStations(*core.GetLineInfo(0), {{"A", 0}, {"B", 5}});
        for (int i = 0; i < 6; ++i) AddTrain(core, true, std::to_string(i), {{"A", 6 + i, 5}, {"B", 6 + i, 30}});
    }
    ChartCoreInterface core;
};

TEST_F(TrainSequenceEditorTest, MovesFollowTheClickedTrain) {
    struct Case {
        std::vector<int> selectedColumns;  // grid columns: position + 1
        int clickedColumn;
        std::vector<int> order;
        std::optional<int> current;
    };
    const Case cases[] = {
        {{5, 6, 6}, 2, {0, 4, 5, 1, 2, 3}, 2},      // positions 4 and 5 onto 1: before it, in order
        {{2}, 6, {0, 2, 3, 4, 5, 1}, 5},            // position 1 onto the last train: appended
        {{6}, 5, {0, 1, 2, 3, 4, 5}, 5},            // the last onto the one before: unchanged (append rule)
        {{3, 5}, 4, {0, 1, 2, 3, 4, 5}, std::nullopt},  // click inside the recorded range
        {{1}, 0, {0, 1, 2, 3, 4, 5}, std::nullopt},     // column 0 while the first train is recorded
        {{0}, 3, {0, 1, 2, 3, 4, 5}, std::nullopt},     // only the label column was selected
    };
    for (const Case& c : cases) {
        TrainSequenceEditor editor(true, core.GetTrainInfo());
        editor.StartMove(c.selectedColumns);
        EXPECT_TRUE(editor.IsMoving());
        EXPECT_EQ(editor.FinishMove(c.clickedColumn), c.current);
        EXPECT_FALSE(editor.IsMoving());
        EXPECT_EQ(editor.GetWorkingOrder(), c.order);
    }
}

TEST_F(TrainSequenceEditorTest, AClickWithoutMoveModeDoesNothing) {
    TrainSequenceEditor editor(true, core.GetTrainInfo());
    EXPECT_EQ(editor.FinishMove(2), std::nullopt);
    editor.StartMove({5});
    ASSERT_EQ(editor.FinishMove(1), 1);
    EXPECT_EQ(editor.GetWorkingOrder(), (std::vector<int>{4, 0, 1, 2, 3, 5}));
    EXPECT_EQ(editor.GetTrainAt(0)->ID(), "4");
    // Moves build on the working order.
    editor.StartMove({1});
    ASSERT_EQ(editor.FinishMove(3), 2);
    EXPECT_EQ(editor.GetWorkingOrder(), (std::vector<int>{0, 4, 1, 2, 3, 5}));
}

TEST_F(TrainSequenceEditorTest, ColumnsShowWhereEachTrainStartsAndEnds) {
    core.GetTrainInfo().SetupStartStopStationsInfo(core.GetLineInfoList());
    AddTrain(core, false, "up", {{"B", 7, 0}, {"A", 7, 25}});
    core.GetTrainInfo().SetupStartStopStationsInfo(core.GetLineInfoList());

    const auto down = TrainSequenceEditor(true, core.GetTrainInfo()).GetColumn(0);
    EXPECT_EQ(down.startStation, "A");
    EXPECT_EQ(down.startTime, "6:05");
    EXPECT_EQ(down.endTime, "6:30");
    EXPECT_EQ(down.endStation, "B");

    const auto up = TrainSequenceEditor(false, core.GetTrainInfo()).GetColumn(0);
    EXPECT_EQ(up.startStation, "B");
    EXPECT_EQ(up.startTime, "7:00");
    EXPECT_EQ(up.endStation, "A");
    EXPECT_EQ(up.endTime, "7:25");
    EXPECT_EQ(TrainSequenceEditor::RowLabels().size(), 5u);
}

}  // namespace
}  // namespace velmarik
