// The train kinds' tabs: the fixed three, new names, moves and deletions with their indexes, and
// what OK hands back to the diagram.
#include "chartcore/facade/traintypesettingeditor.h"

#include <gtest/gtest.h>

#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using velmarik::testing::AddTrain;
using velmarik::testing::FacadeHarness;

constexpr Color kRed = Color::FromArgb(255, 255, 0, 0);

// Builds black kinds with a thick dashed line and the arrow mark. Both differ from what AddTab
// gives a new kind, so a test can tell an existing tab from an added one after they change places.
std::vector<TrainTypeSetting> Kinds(const std::vector<std::string>& names) {
    std::vector<TrainTypeSetting> kinds;
    for (const std::string& n : names)
        kinds.emplace_back(n, Color::FromArgb(255, 0, 0, 0), LineType::ThickDot, StopPassType::ArrowStopPass);
    return kinds;
}

// Reads the names in tab order, which is also the order GetTrainTypes hands back.
std::vector<std::string> Names(const TrainTypeSettingEditor& e) {
    std::vector<std::string> names;
    for (int i = 0; i < e.GetTabCount(); ++i) names.push_back(e.GetTab(i).name);
    return names;
}

TEST(TrainTypeSettingEditorTest, TheFixedKindsCannotBeDeletedRenamedOrMoved) {
    TrainTypeSettingEditor e(Kinds({"普通", "急行", "特急", "快速"}));
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(e.CheckDelete(tab), std::optional<std::string>("この要素は削除できません"));
        EXPECT_EQ(e.CheckRename(tab), std::optional<std::string>("この要素は変更できません"));
        EXPECT_EQ(e.Rename(tab, "X"), std::optional<std::string>("この要素は変更できません"));
        // Starts at a value that is no tab, so the check below proves that a refused move still
        // writes the unchanged position into it.
        int selected = -1;
        EXPECT_EQ(e.MoveRight(tab, selected), std::optional<std::string>("この要素は移動できません"));
        EXPECT_EQ(e.MoveLeft(tab, selected), std::optional<std::string>("この要素は移動できません"));
        EXPECT_EQ(selected, tab);
    }
    // No later kind moves in front of them.
    int selected = -1;
    // Tab 3 is movable itself, but a step left would exchange it with fixed tab 2, so the move is
    // refused for the neighbour's sake.
    EXPECT_EQ(e.MoveLeft(3, selected), std::optional<std::string>("この要素は移動できません"));
    // DeleteTab guards the fixed kinds on its own, without CheckDelete being called first: it
    // returns the same tab and removes nothing.
    EXPECT_EQ(e.DeleteTab(1), 1);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"普通", "急行", "特急", "快速"}));
    EXPECT_EQ(e.GetTrainTypeIDs(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(TrainTypeSettingEditorTest, NewKindsAreNumberedAfterTheLargestNumberSoFar) {
    TrainTypeSettingEditor e(Kinds({"普通", "急行", "特急"}));
    EXPECT_EQ(e.AddTab(), 3);
    EXPECT_EQ(e.AddTab(), 4);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"普通", "急行", "特急", "種別1", "種別2"}));
    // The next number comes from the names present, not from a counter: with 種別1 and 種別9 in the
    // list, the following tab is 種別10.
    EXPECT_EQ(e.Rename(4, "種別9"), std::nullopt);
    e.AddTab();
    EXPECT_EQ(e.GetTab(5).name, "種別10");
    // Names of another shape do not count.
    EXPECT_EQ(e.Rename(5, "種別x3"), std::nullopt);
    // Twenty digits do not fit even a 64-bit integer, so this name is passed over like the one
    // before. 種別9 is again the largest, and 種別10 is free because tab 5 was renamed.
    EXPECT_EQ(e.Rename(3, "種別99999999999999999999"), std::nullopt);
    e.AddTab();
    EXPECT_EQ(e.GetTab(6).name, "種別10");

    // A new kind is black with a thin solid line and the circle mark.
    const TrainTypeSettingEditor::Tab& added = e.GetTab(6);
    EXPECT_EQ(added.color, Color::FromArgb(255, 0, 0, 0));
    EXPECT_EQ(added.lineTypeName, "細い実線");
    EXPECT_EQ(added.stopPassName, "円");
    EXPECT_EQ(e.GetTrainTypeIDs(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(TrainTypeSettingEditorTest, ANameInUseIsRefusedTheOwnNameIncluded) {
    TrainTypeSettingEditor e(Kinds({"普通", "急行", "特急", "快速", "準急"}));
    // Tab 3 already bears this name; the search does not skip the tab being renamed, so confirming
    // an unchanged name is refused too.
    EXPECT_EQ(e.Rename(3, "快速"), std::optional<std::string>("指定した名前はすでに存在します"));
    EXPECT_EQ(e.Rename(3, "普通"), std::optional<std::string>("指定した名前はすでに存在します"));
    EXPECT_EQ(e.Rename(3, "区間快速"), std::nullopt);
    EXPECT_EQ(e.GetTab(3).name, "区間快速");
}

TEST(TrainTypeSettingEditorTest, MovesExchangeWholeTabsAndTheirIndexes) {
    TrainTypeSettingEditor e(Kinds({"普通", "急行", "特急", "快速", "準急"}));
    const int added = e.AddTab();  // 種別1, kind index 5
    e.SetColor(added, kRed);
    int selected = -1;
    // Two steps left take the new tab from 5 to 4 to 3, and each step writes the position to
    // select next. 快速 and 準急 each slide one place right.
    EXPECT_EQ(e.MoveLeft(added, selected), std::nullopt);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(e.MoveLeft(4, selected), std::nullopt);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"普通", "急行", "特急", "種別1", "快速", "準急"}));
    // The kind indexes travel with their tabs: 5 now stands at position 3, ahead of 3 and 4. They
    // tell which original kind a tab came from, not where it stands.
    EXPECT_EQ(e.GetTrainTypeIDs(), (std::vector<int>{0, 1, 2, 5, 3, 4}));
    EXPECT_EQ(e.GetTab(3).color, kRed);
    // 快速 has moved to tab 4 and brought along the thick dashed line from Kinds, so a move carries
    // the line type as well as name and colour.
    EXPECT_EQ(e.GetTab(4).lineTypeName, "太い破線");

    // Right from the last tab: nothing, and no message.
    EXPECT_EQ(e.MoveRight(5, selected), std::nullopt);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(e.GetTab(5).name, "準急");

    const std::vector<TrainTypeSetting> result = e.GetTrainTypes();
    ASSERT_EQ(result.size(), 6u);
    EXPECT_EQ(result[3].Type(), "種別1");
    EXPECT_EQ(result[3].DrwColor(), kRed);
    // The new tab's mark was stored as the name 円 and is turned back into the enum value here,
    // after the moves.
    EXPECT_EQ(result[3].StpPsType(), StopPassType::CircleStopPass);
    EXPECT_EQ(result[4].Type(), "快速");
}

TEST(TrainTypeSettingEditorTest, DeletingKeepsTheOtherTabsEdits) {
    // Deleting kind 4 of 6 and recolouring the former kind 5 keeps the colour.
    TrainTypeSettingEditor e(Kinds({"普通", "急行", "特急", "快速", "準急", "区間"}));
    ASSERT_EQ(e.CheckDelete(4), std::nullopt);
    // The return value is the tab to select next. While a tab remains to the right, it slides into
    // the gap and the position stays 4.
    EXPECT_EQ(e.DeleteTab(4), 4);
    e.SetColor(4, kRed);
    // Index 4 is gone and not reassigned: the former kind 5 keeps its index although it now stands
    // at tab 4.
    EXPECT_EQ(e.GetTrainTypeIDs(), (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(e.DeleteTab(4), 3) << "the last tab gone, its left neighbour is selected";
    // A new tab counts on from the largest index used, not from the number of tabs.
    e.AddTab();
    // Kind 5 has been deleted by now and the largest index left is 3, yet the new tab gets 6. The
    // editor must therefore remember indexes of tabs that no longer exist.
    EXPECT_EQ(e.GetTrainTypeIDs(), (std::vector<int>{0, 1, 2, 3, 6}));

    // The same deletion again, this time checked through the finished list: the red must land on
    // 区間, not on the deleted 準急.
    TrainTypeSettingEditor f(Kinds({"普通", "急行", "特急", "快速", "準急", "区間"}));
    f.DeleteTab(4);
    f.SetColor(4, kRed);
    const std::vector<TrainTypeSetting> result = f.GetTrainTypes();
    ASSERT_EQ(result.size(), 5u);
    EXPECT_EQ(result[4].Type(), "区間");
    EXPECT_EQ(result[4].DrwColor(), kRed);
}

TEST(TrainTypeSettingEditorTest, LineTypesAndMarksGoThroughTheirNames) {
    struct Case {
        LineType type;
        const char* name;
        LineType back;
    };
    // The last column is what the name reads back as. It equals the type except for NoLine, whose
    // name それ以外 falls back to the thin solid line.
    const Case cases[] = {
        {LineType::NarrowSolid, "細い実線", LineType::NarrowSolid},
        {LineType::ThickSolid, "太い実線", LineType::ThickSolid},
        {LineType::NarrowDot, "細い破線", LineType::NarrowDot},
        {LineType::ThickDot, "太い破線", LineType::ThickDot},
        {LineType::NoLine, "それ以外", LineType::NarrowSolid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrainTypeSettingEditor::LineTypeName(c.type), c.name);
        EXPECT_EQ(TrainTypeSettingEditor::LineTypeFromName(c.name), c.back);
    }
    EXPECT_EQ(TrainTypeSettingEditor::LineTypeFromName(""), LineType::NarrowSolid);
    EXPECT_EQ(TrainTypeSettingEditor::StopPassTypeName(StopPassType::ArrowStopPass), "矢印");
    // A value outside the named marks gets the catch-all name instead of failing, and that name
    // reads back as the circle.
    EXPECT_EQ(TrainTypeSettingEditor::StopPassTypeName(static_cast<StopPassType>(7)), "それ以外");
    EXPECT_EQ(TrainTypeSettingEditor::StopPassTypeFromName("それ以外"), StopPassType::CircleStopPass);

    // A kind without a line comes back with a thin solid one.
    std::vector<TrainTypeSetting> kinds = Kinds({"普通", "急行", "特急"});
    kinds[1].SetLnType(LineType::NoLine);
    EXPECT_EQ(TrainTypeSettingEditor(kinds).GetTrainTypes()[1].LnType(), LineType::NarrowSolid);
}

TEST(TrainTypeSettingEditorTest, SamplesDrawTheLineAndTheMark) {
    using velmarik::testing::DrawnItem;
    using velmarik::testing::RecordingCanvas;
    TrainTypeSettingEditor::Tab tab{"快速", kRed, "太い破線", "矢印"};
    RecordingCanvas line;
    TrainTypeSettingEditor::DrawLineSample(line, tab);
    ASSERT_EQ(line.items.size(), 1u);
    // Thick gives width 2 and dashed gives the dash style. The sample is a single horizontal
    // stroke, 60 units long at height 10.
    EXPECT_EQ(line.items[0].pen, (Pen{kRed, 2.0f, DashStyle::Dash}));
    EXPECT_EQ(line.items[0].points, (std::vector<PointF>{{0, 10}, {60, 10}}));

    RecordingCanvas arrow;
    TrainTypeSettingEditor::DrawStopPassSample(arrow, tab);
    ASSERT_EQ(arrow.items.size(), 3u);
    // The mark sample does not follow the tab's line type: the pen is 1 wide here although the
    // tab's line is thick. With the circle below it is 2 wide and solid although the line is
    // dashed.
    EXPECT_EQ(arrow.items[0].pen.width, 1.0f);
    EXPECT_EQ(arrow.items[1].points, (std::vector<PointF>{{25, 8}, {35, 8}}));
    // The arrow is a shaft from x 25 to 35 with one barb, running back from the tip at (35, 8).
    EXPECT_EQ(arrow.items[2].points, (std::vector<PointF>{{35, 8}, {30, 6}}));

    tab.stopPassName = "それ以外";  // reads back as the circle
    RecordingCanvas circle;
    TrainTypeSettingEditor::DrawStopPassSample(circle, tab);
    ASSERT_EQ(circle.items.size(), 3u);
    EXPECT_EQ(circle.items[0].pen, (Pen{kRed, 2.0f, DashStyle::Solid}));
    // The white disc must come before the outline; drawn after it, the fill would cover the inner
    // half of the ring.
    EXPECT_EQ(circle.items[1].kind, DrawnItem::Kind::FillEllipse);
    EXPECT_EQ(circle.items[1].color, Color::FromRgb(255, 255, 255));
    EXPECT_EQ(circle.items[1].rect, (RectF{25, 5, 10, 10}));
    EXPECT_EQ(circle.items[2].kind, DrawnItem::Kind::Ellipse);
    EXPECT_EQ(circle.items[2].pen, (Pen{kRed, 2.0f, DashStyle::Solid}));
}

TEST(TrainTypeSettingEditorTest, ConfirmedKindsLeaveEveryTrainsKindIndex) {
    FacadeHarness h;
    std::vector<TrainTypeSetting> kinds = Kinds({"普通", "急行", "特急", "快速", "準急"});
    h.core.dgSetting().UpdateTrainTypeSetting(kinds);
    // One train per kind, added in order, so a train's position equals its kind index and the
    // final loop can compare the two.
    for (int kind = 0; kind < 5; ++kind) AddTrain(h.core, true, "T" + std::to_string(kind), {}).SetType(kind);
    h.dialogs.editTrainTypes = [](std::vector<TrainTypeSetting>& list) {
        TrainTypeSettingEditor e(list);
        const int added = e.AddTab();
        e.Rename(added, "臨時");
        int selected = 0;
        // Moves 臨時 from tab 5 to 4 and pushes 準急 to 5, which is why the deletion below names tab
        // 5.
        e.MoveLeft(added, selected);
        e.DeleteTab(5);  // 準急, moved right of 臨時
        list = e.GetTrainTypes();
        return DialogResult::OK;
    };
    ASSERT_EQ(h.core.OnModifyTrainSetting(), DialogResult::OK);
    EXPECT_EQ(h.core.dgSetting().GetTrainTypes(), (std::vector<std::string>{"普通", "急行", "特急", "快速", "臨時"}));
    // Trains keep their number, not their kind's name: the train with index 4 was a 準急 before and
    // is a 臨時 now.
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(h.core.GetTrainInfo().GetTrain(true, kind)->Type(), kind);
}

}  // namespace
}  // namespace velmarik
