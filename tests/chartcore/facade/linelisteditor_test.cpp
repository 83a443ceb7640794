// The line dialog's rules on a working copy: the name rule, adding, renaming and removing branch
// lines, and the junction choices.
#include "chartcore/facade/linelisteditor.h"

#include <gtest/gtest.h>

#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

struct LineListTest : ::testing::Test {
    LineListTest() {
        lines.push_back(std::make_unique<LineInfo>());
        lines[0]->SetName("本線");
        lines[0]->SetIsMainLine(true);
        testing::AddStations(*lines[0], {{"A", 0}, {"B", 5}});
    }
    LineList lines;
    LineListEditor editor{lines};
};

TEST_F(LineListTest, TheNameRuleRefusesEmptyAndExistingNames) {
    struct Case {
        std::string name;
        std::optional<std::string> refusal;
    } cases[] = {
        {"", kEmptyLineNameMessage},
        {"本線", kDuplicateLineNameMessage},
        {"支線", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(editor.CheckName(c.name), c.refusal) << c.name;
    // Renaming a line to its own current name is refused too.
    EXPECT_EQ(editor.RenameLine(0, "本線"), std::string(kDuplicateLineNameMessage));
    EXPECT_EQ(editor.RenameLine(0, "東海道線"), std::nullopt);
    EXPECT_EQ(lines[0]->Name(), "東海道線");
}

TEST_F(LineListTest, AddedBranchesAreEmptyAndOnlyBranchesGoOrHaveJunctions) {
    EXPECT_EQ(editor.AddLine("支線"), std::nullopt);
    EXPECT_EQ(editor.AddLine("支線"), std::string(kDuplicateLineNameMessage));
    ASSERT_EQ(editor.GetLineCount(), 2);
    const LineInfo& branch = *lines[1];
    EXPECT_EQ(branch.Name(), "支線");
    EXPECT_FALSE(branch.IsMainLine());
    EXPECT_EQ(branch.GetStationInfo().GetStationCount(), 0);
    EXPECT_EQ(branch.StartStnName(), "");

    EXPECT_EQ(editor.GetJunctionCandidates(), (std::vector<std::string>{"", "A", "B"}));
    editor.SetStartStnName(1, "B");
    editor.SetEndStnName(1, "A");
    editor.SetStartStnName(0, "A");  // the main line has no junctions
    EXPECT_EQ(lines[1]->StartStnName(), "B");
    EXPECT_EQ(lines[1]->EndStnName(), "A");
    EXPECT_EQ(lines[0]->StartStnName(), "");

    EXPECT_FALSE(editor.DeleteLine(0));
    EXPECT_TRUE(editor.DeleteLine(1));
    EXPECT_EQ(editor.GetLineNames(), std::vector<std::string>{"本線"});
}

}  // namespace
}  // namespace velmarik
