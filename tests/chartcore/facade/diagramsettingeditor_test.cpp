// The diagram settings' list and hour rules, with the stored values the lists do not offer.
#include "chartcore/facade/diagramsettingeditor.h"

#include <gtest/gtest.h>

namespace velmarik {
namespace {

// Checks the static functions that turn stored settings into list positions and back and that
// refuse impossible hour pairs. A position of -1 marks a stored scale the list lacks, and passing
// it back returns that stored scale.
TEST(DiagramSettingEditorTest, ScalesOutsideTheListAreKept) {
    EXPECT_EQ(DiagramSettingEditor::GetScaleIndex(1), 0);
    EXPECT_EQ(DiagramSettingEditor::GetScaleIndex(60), 3);
    EXPECT_EQ(DiagramSettingEditor::GetScaleIndex(30), -1);
    // Index 2 picks the list's own entry, 10; the stored 30 counts only when the index is -1.
    EXPECT_EQ(DiagramSettingEditor::GetScaleFromIndex(2, 30), 10);
    EXPECT_EQ(DiagramSettingEditor::GetScaleFromIndex(-1, 30), 30);
}

TEST(DiagramSettingEditorTest, AKindThatIsGoneShowsTheFirst) {
    EXPECT_EQ(DiagramSettingEditor::GetDefaultTrainTypeIndex(2, 3), 2);
    // With three kinds the valid indexes are 0 to 2, so 5 and -1 both fall back to 0.
    EXPECT_EQ(DiagramSettingEditor::GetDefaultTrainTypeIndex(5, 3), 0);
    EXPECT_EQ(DiagramSettingEditor::GetDefaultTrainTypeIndex(-1, 3), 0);
}

TEST(DiagramSettingEditorTest, TheStartHourStaysBelowTheEndHour) {
    // Equal hours are refused as well, since 10 to 10 would leave an empty range.
    EXPECT_EQ(DiagramSettingEditor::CheckStartHour(10, 10),
              std::optional<std::string>("開始時刻を終了時刻よりも後ろに設定できません"));
    EXPECT_EQ(DiagramSettingEditor::CheckEndHour(11, 10),
              std::optional<std::string>("終了時刻を開始時刻よりも前に設定できません"));
    EXPECT_EQ(DiagramSettingEditor::CheckStartHour(9, 10), std::nullopt);
    EXPECT_EQ(DiagramSettingEditor::CheckEndHour(0, 24), std::nullopt);
}

}  // namespace
}  // namespace velmarik
