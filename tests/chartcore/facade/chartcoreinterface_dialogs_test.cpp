// The facade's dialog entry points: the copies they hand to the dialog, what they take over, and
// the follow-up and Modified of each outcome.
#include <gtest/gtest.h>

#include <functional>

#include "chartcore/facade/chartcoreinterface.h"
#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddBranchLine;
using testing::AddStations;
using testing::AddTrain;
using testing::At;
using testing::FacadeHarness;
using testing::FakeGrid;

struct DialogsTest : ::testing::Test {
    // B has separate arrival and departure rows, so the grid rows are A 0, B 1 and 2, C 3. Train
    // 101 is entered at B as 10:12 with a two-minute stop, which makes its arrival 10:10. Trains
    // start at column 3, and their start and end stations are not derived yet.
    DialogsTest() {
        AddStations(*h.core.GetLineInfo(0), {{"A", 0}, {"B", 5, true, true}, {"C", 10}});
        AddTrain(h.core, true, "101", {{"A", 10, 0}, {"B", 10, 12, 0, 2}, {"C", 10, 20}});
        AddTrain(h.core, true, "103", {{"A", 11, 0}, {"B", 11, 10}, {"C", 11, 20}});
        grid = FakeGrid::ForStations({{"A"}, {"B", true, true}, {"C"}}, 2);
    }
    // Goes by the present index, so after a reordering it returns whichever train now has that
    // place.
    TrainItem& Down(int i) { return *h.core.GetTrainInfo().GetTrain(true, i); }

    // A dialog for which a test sets no handler or value acts as cancelled, and a file question
    // without a queued answer gives no path.
    FacadeHarness h;
    FakeGrid grid;
};

// ---- Lines and stations ----

TEST_F(DialogsTest, CancelledLineDialogRecomputesAndRebuildsTheCacheButLeavesModified) {
    // The name is changed and the dialog then cancelled, so any trace of it in the core would mean
    // that the dialog worked on the live lines and not on a copy.
    h.dialogs.editLines = [](LineList& lines) {
        lines[0]->SetName("changed in the copy");
        return DialogResult::Cancel;
    };
    EXPECT_EQ(h.core.OnEditLines(), DialogResult::Cancel);
    EXPECT_EQ(h.core.GetLineInfo(0)->Name(), "本線");
    EXPECT_FALSE(h.core.Modified());
    // These names were empty after the fixture, so the recomputation ran in spite of the Cancel.
    EXPECT_EQ(Down(0).GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(Down(0).GetStartStopStationsInfo().EndStnName(), "C");
    ASSERT_NE(h.core.GetStationNamesForThisLineID(0), nullptr);
    EXPECT_EQ(*h.core.GetStationNamesForThisLineID(0), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(DialogsTest, ConfirmedLineDialogTakesOverTheLines) {
    // The branch starts at B on the main line and brings one station of its own, X.
    h.dialogs.editLines = [](LineList& lines) {
        auto branch = std::make_unique<LineInfo>();
        branch->SetName("支線");
        branch->SetStartStnName("B");
        AddStations(*branch, {{"X", 3}});
        lines.push_back(std::move(branch));
        return DialogResult::OK;
    };
    EXPECT_EQ(h.core.OnEditLines(), DialogResult::OK);
    ASSERT_EQ(h.core.GetLineCount(), 2);
    EXPECT_EQ(h.core.GetLineInfo(1)->Name(), "支線");
    EXPECT_TRUE(h.core.Modified());
    // The new line is appended, so X must now lead to index 1. The lookup by station name has to
    // follow the lines taken over.
    EXPECT_EQ(h.core.GetLineIDFromStationName("X"), 1);
}

TEST_F(DialogsTest, RemovingAStationInTheStationDialogRemovesEveryTrainsEntryThere) {
    h.dialogs.editStations = [](LineList& lines) {
        // Station index 1 is B. Its time entries have to leave every train too, or the trains
        // would hold times at a station that no line has.
        lines[0]->GetStationInfo().DeleteStation(1);
        return DialogResult::OK;
    };
    EXPECT_EQ(h.core.OnEditStations(), DialogResult::OK);
    EXPECT_EQ(h.core.GetAllStationNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(Down(0).FindThisTimeTableItem("B"));
    EXPECT_FALSE(Down(1).FindThisTimeTableItem("B"));
    EXPECT_TRUE(Down(1).FindThisTimeTableItem("C"));
    EXPECT_TRUE(h.core.Modified());
    EXPECT_EQ(*h.core.GetStationNamesForThisLineID(0), (std::vector<std::string>{"A", "C"}));
}

TEST_F(DialogsTest, AbortedStationDialogTakesNothingOverButRebuildsTheCache) {
    h.dialogs.editStations = [](LineList& lines) {
        // The same deletion as in the test above, but made in a copy that Abort throws away, so
        // both the station and the trains' entries stay.
        lines[0]->GetStationInfo().DeleteStation(1);
        return DialogResult::Abort;
    };
    EXPECT_EQ(h.core.OnEditStations(), DialogResult::Abort);
    EXPECT_EQ(h.core.GetAllStationNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(Down(0).FindThisTimeTableItem("B"));
    EXPECT_FALSE(h.core.Modified());
    EXPECT_NE(h.core.GetStationNamesForThisLineID(0), nullptr);
    // The station dialog does not recompute the derived stations.
    EXPECT_EQ(Down(0).GetStartStopStationsInfo().StartStnName(), "");
}

TEST_F(DialogsTest, StationDrawingIsShownWithoutChangingTheDiagram) {
    h.core.OnConfirmStationDrawing("B", "/maps/b.jpg");
    // The station name and the path reach the dialog unchanged.
    EXPECT_EQ(h.dialogs.calls, std::vector<std::string>{"ShowStationDrawing:B:/maps/b.jpg"});
    EXPECT_FALSE(h.core.Modified());
}

// ---- Settings ----

TEST_F(DialogsTest, TrainKindsAreReplacedOnlyOnOK) {
    // The settings already hold kinds of their own, so the count is taken first; an appended kind
    // then has exactly this index.
    const int kinds = h.core.dgSetting().GetTrainTypeCount();
    h.dialogs.editTrainTypes = [](std::vector<TrainTypeSetting>& list) {
        list.push_back(TrainTypeSetting("種別1", Color::FromRgb(1, 2, 3), LineType::ThickDot, StopPassType::CircleStopPass));
        return DialogResult::Cancel;
    };
    EXPECT_EQ(h.core.OnModifyTrainSetting(), DialogResult::Cancel);
    EXPECT_EQ(h.core.dgSetting().GetTrainTypeCount(), kinds);
    EXPECT_FALSE(h.core.Modified());

    // The same edit again. The return value is the one difference, so it alone decides whether the
    // list is replaced.
    h.dialogs.editTrainTypes = [](std::vector<TrainTypeSetting>& list) {
        list.push_back(TrainTypeSetting("種別1", Color::FromRgb(1, 2, 3), LineType::ThickDot, StopPassType::CircleStopPass));
        return DialogResult::OK;
    };
    EXPECT_EQ(h.core.OnModifyTrainSetting(), DialogResult::OK);
    ASSERT_EQ(h.core.dgSetting().GetTrainTypeCount(), kinds + 1);
    EXPECT_EQ(h.core.dgSetting().GetTrainTypeString(kinds), "種別1");
    EXPECT_EQ(h.core.dgSetting().GetTrainColor(kinds), Color::FromRgb(1, 2, 3));
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, DiagramAndTimetableSettingsAreWrittenOnlyOnOK) {
    // Shared by both handlers below, so the Cancel and the OK run differ in nothing but their
    // result.
    auto edit = [](DiagramSettingValues& v) {
        v.scale = 10;
        v.bCarMgmt = true;
        v.endhour = 20;
    };
    h.dialogs.editDiagramSetting = [&](DiagramSettingValues& v) { edit(v); return DialogResult::Cancel; };
    EXPECT_EQ(h.core.OnModifyDiagramSetting(), DialogResult::Cancel);
    EXPECT_EQ(h.core.dgSetting().Scale(), 60);
    EXPECT_FALSE(h.core.Modified());
    // The dialog is given the names of the current kinds, even when it ends in Cancel.
    EXPECT_EQ(h.dialogs.shownKindNames, h.core.dgSetting().GetTrainTypes());

    h.dialogs.editDiagramSetting = [&](DiagramSettingValues& v) { edit(v); return DialogResult::OK; };
    EXPECT_EQ(h.core.OnModifyDiagramSetting(), DialogResult::OK);
    EXPECT_EQ(h.core.dgSetting().Scale(), 10);
    EXPECT_TRUE(h.core.dgSetting().bCarMgmt());
    EXPECT_EQ(h.core.dgSetting().EndHour(), 20);
    EXPECT_TRUE(h.core.Modified());

    // The OK above set the flag. Without this reset the check after the refused timetable dialog
    // could not pass.
    h.core.SetModified(false);
    h.dialogs.editTimetableSetting = [](TimetableSetting& s) { s.SetOperationalStopType(false); return false; };
    EXPECT_FALSE(h.core.OnModifyTimetableSetting());
    EXPECT_TRUE(h.core.TSetting().OperationalStopType());
    EXPECT_FALSE(h.core.Modified());
    // The timetable dialog answers with a bool: the same change that was dropped with false is now
    // taken over with true.
    h.dialogs.editTimetableSetting = [](TimetableSetting& s) { s.SetOperationalStopType(false); return true; };
    EXPECT_TRUE(h.core.OnModifyTimetableSetting());
    EXPECT_FALSE(h.core.TSetting().OperationalStopType());
    EXPECT_TRUE(h.core.Modified());
}

// ---- Train properties and through-running ----

TEST_F(DialogsTest, ModifyTrainOfOneTrainCopiesEveryProperty) {
    // Column 4 is train 1, so the dialog must open filled with the values of 103.
    grid.Click(0, 4);
    h.dialogs.editTrain = [](TrainProperties& p) {
        EXPECT_EQ(p.id, "103");
        p.id = "205M";
        p.name = "はやて";
        p.namenum = 3;
        p.trpttype = TransportationType::FreightType;
        p.toother_end = true;
        return true;
    };
    const auto result = h.core.OnModifyTrain(true, grid);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::vector<int>{1});
    // One selected train opens EditTrain; several open EditTrains, as the next test shows.
    EXPECT_EQ(h.dialogs.calls, std::vector<std::string>{"EditTrain"});
    EXPECT_EQ(h.dialogs.shownIDs, (std::vector<std::string>{"101", "103"}));  // every number, before the edit
    EXPECT_EQ(Down(1).ID(), "205M");
    EXPECT_EQ(Down(1).Name(), "はやて");
    EXPECT_EQ(Down(1).NameNum(), 3);
    EXPECT_EQ(Down(1).TrptType(), TransportationType::FreightType);
    EXPECT_TRUE(Down(1).ToOther_End());
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, ModifyTrainOfSeveralTrainsSetsOnlyTheCommonProperties) {
    grid.Select({{0, 3}, {0, 4}});
    grid.SetCurrentCell(0, 3);
    // With several trains the number comes in empty. The handler sets a number and a flag as well,
    // and both must be dropped, or the two trains would end up with the same number.
    h.dialogs.editTrain = [](TrainProperties& p) {
        EXPECT_EQ(p.id, "");
        p.type = 2;
        p.pwtype = PowerType::DieselPower;
        p.id = "ignored";
        p.toother_begin = true;
        return true;
    };
    EXPECT_EQ(h.core.OnModifyTrain(true, grid), (std::vector<int>{0, 1}));
    EXPECT_EQ(h.dialogs.calls, std::vector<std::string>{"EditTrains"});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Down(i).Type(), 2);
        EXPECT_EQ(Down(i).PwType(), PowerType::DieselPower);
        EXPECT_FALSE(Down(i).ToOther_Begin());
    }
    EXPECT_EQ(Down(0).ID(), "101");
}

TEST_F(DialogsTest, ModifyTrainRefusalsAndCancel) {
    // The checks are met one by one: no current cell, a header cell, then a proper current cell
    // with nothing selected.
    EXPECT_EQ(h.core.OnModifyTrain(true, grid), std::nullopt);  // no current cell
    grid.Click(0, 0);
    EXPECT_EQ(h.core.OnModifyTrain(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().text, "列車のみを正しく選択してください");
    grid.SetCurrentCell(0, 3);
    grid.Select({});
    EXPECT_EQ(h.core.OnModifyTrain(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().text, "列車が選択されていません");
    EXPECT_FALSE(h.core.Modified());
    EXPECT_TRUE(h.dialogs.calls.empty());

    // A cancelled dialog still returns the selection.
    grid.Click(0, 3);
    EXPECT_EQ(h.core.OnModifyTrain(true, grid), std::vector<int>{0});
    EXPECT_EQ(Down(0).ID(), "101");
    // From the grid, Modified is set even when the dialog was cancelled. The diagram command in
    // the next test leaves it alone in that case.
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, ModifyTrainFromDiagram) {
    // Null is ignored silently, whereas an empty list brings up a message.
    h.core.OnModifyTrainFromDiagram(nullptr);
    EXPECT_TRUE(h.messages.shown.empty());
    const std::vector<TrainItem*> none;
    h.core.OnModifyTrainFromDiagram(&none);
    EXPECT_EQ(h.messages.Last().text, "列車が選択されていません");
    EXPECT_FALSE(h.core.Modified());

    const std::vector<TrainItem*> one{&Down(0)};
    h.core.OnModifyTrainFromDiagram(&one);  // cancelled
    EXPECT_FALSE(h.core.Modified());
    // This handler changes the name and leaves the other values as the dialog received them.
    h.dialogs.editTrain = [](TrainProperties& p) { p.name = "快速"; return true; };
    h.core.OnModifyTrainFromDiagram(&one);
    EXPECT_EQ(Down(0).Name(), "快速");
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, ThroughRunningSettingStartsFromTheFirstTrainAndWritesAll) {
    // Set on the first train alone, so a true flag in the dialog must have come from that train.
    Down(0).SetToOther_Begin_Reverse(true);
    grid.Select({{0, 3}, {0, 4}});
    grid.SetCurrentCell(0, 3);
    EXPECT_EQ(h.core.OnToOtherLineSetting(true, grid), std::nullopt);  // cancelled
    ASSERT_TRUE(h.dialogs.shownFlags.has_value());
    EXPECT_TRUE(h.dialogs.shownFlags->toother_begin_reverse);
    EXPECT_FALSE(h.core.Modified());

    // Every selected train gets all five flags. The reverse flag set on the first train is
    // therefore cleared, not merged with the new values.
    h.dialogs.toOtherLine = ToOtherLineFlags{true, false, false, true, true};
    EXPECT_EQ(h.core.OnToOtherLineSetting(true, grid), (std::vector<int>{0, 1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Down(i).ToOther_Begin());
        EXPECT_FALSE(Down(i).ToOther_Begin_Reverse());
        EXPECT_TRUE(Down(i).ToOther_End_Reverse());
        EXPECT_TRUE(Down(i).ToOther_Middle());
    }
    EXPECT_TRUE(h.core.Modified());

    h.core.SetModified(false);
    // All flags off, but for train 1 only; train 0 must keep the flag it was given above.
    h.dialogs.toOtherLine = ToOtherLineFlags{};
    EXPECT_TRUE(h.core.OnToOtherTrainContextMenu({&Down(1)}));
    EXPECT_FALSE(Down(1).ToOther_Begin());
    EXPECT_TRUE(Down(0).ToOther_Begin());
    EXPECT_TRUE(h.core.Modified());
}

// The train commands of the grid that open a dialog share their refusals: no current cell (no
// message), a header cell, no selected train (a column right of the last train names none).
TEST_F(DialogsTest, TrainDialogCommandsRefuseBeforeOpeningTheDialog) {
    // The commands report a refusal differently, by an empty optional or by -1. The wrapper turns
    // both into one bool so that a single loop can check them.
    struct Command {
        const char* name;
        std::function<bool(ChartCoreInterface&, const FakeGrid&)> refused;
    };
    const Command commands[] = {
        {"OnModifyTrain", [](ChartCoreInterface& c, const FakeGrid& g) { return !c.OnModifyTrain(true, g); }},
        {"OnPatternDiagram", [](ChartCoreInterface& c, const FakeGrid& g) { return c.OnPatternDiagram(true, g) == -1; }},
        {"OnAutoTrainID", [](ChartCoreInterface& c, const FakeGrid& g) { return !c.OnAutoTrainID(true, g); }},
        {"OnToOtherLineSetting",
         [](ChartCoreInterface& c, const FakeGrid& g) { return !c.OnToOtherLineSetting(true, g); }},
    };
    // An empty current means that no cell is current, and an empty message means that nothing may
    // be shown.
    struct Selection {
        std::optional<GridCell> current;
        std::vector<GridCell> selected;
        std::optional<std::string> message;
    };
    // Every row selects something different, but the outcome must be the same for all commands.
    // Column 6 would be train 3, and there are only two trains.
    const Selection selections[] = {
        {std::nullopt, {{0, 3}}, std::nullopt},
        {GridCell{0, 3}, {{0, 1}, {0, 3}, {0, 4}}, "列車のみを正しく選択してください"},
        {GridCell{0, 3}, {}, "列車が選択されていません"},
        {GridCell{0, 6}, {{0, 6}}, "列車が選択されていません"},
    };
    for (const Command& command : commands) {
        for (const Selection& s : selections) {
            // A new core for each pair of command and selection, so the message count, the dialog
            // calls and Modified start from nothing and one command cannot hide what another did.
            FacadeHarness fresh;
            AddStations(*fresh.core.GetLineInfo(0), {{"A", 0}, {"B", 5, true, true}, {"C", 10}});
            AddTrain(fresh.core, true, "101", {{"A", 10, 0}});
            AddTrain(fresh.core, true, "103", {{"A", 11, 0}});
            // The grid is shared by all rounds, so the current cell is set or cleared each time;
            // otherwise the one left by the round before would still count.
            if (s.current) grid.SetCurrentCell(s.current->row, s.current->column);
            else grid.ClearCurrentCell();
            grid.Select(s.selected);
            EXPECT_TRUE(command.refused(fresh.core, grid)) << command.name;
            if (s.message) {
                ASSERT_EQ(fresh.messages.shown.size(), 1u) << command.name << " " << *s.message;
                EXPECT_EQ(fresh.messages.Last().text, *s.message) << command.name;
                EXPECT_EQ(fresh.messages.Last().caption, "エラー");
                EXPECT_EQ(fresh.messages.Last().buttons, MessageButtons::OK);
                EXPECT_EQ(fresh.messages.Last().icon, MessageIcon::Error);
            } else {
                EXPECT_TRUE(fresh.messages.shown.empty()) << command.name;
            }
            // A refusal must come before the dialog opens, not after the user has filled it in.
            EXPECT_TRUE(fresh.dialogs.calls.empty()) << command.name;
            EXPECT_FALSE(fresh.core.Modified()) << command.name;
            EXPECT_EQ(fresh.core.GetTrainInfo().GetTrainCount(true), 2) << command.name;
        }
    }
}

// ---- Times and order ----

TEST_F(DialogsTest, BulkShiftMovesAnEntrySelectedOnBothRowsOnce) {
    grid.SetText(1, 3, "1010");
    grid.SetText(2, 3, "1012");
    // Rows 1 and 2 are the arrival and departure of the same entry at B.
    grid.Select({{1, 3}, {2, 3}});
    // Five minutes later. Arrival 10:10 becomes 10:15 and departure 10:12 becomes 10:17; moving
    // the entry once per selected row would give 10:20 and 10:22. A is not selected and stays at
    // 10:00.
    h.dialogs.timeShift = TimeShiftValues{0, 5, 0, true};
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::vector<int>{0});
    EXPECT_EQ(Down(0).GetTime(true, "B"), At(10, 17));
    EXPECT_EQ(Down(0).GetTime(false, "B"), At(10, 15));
    EXPECT_EQ(Down(0).GetTime(true, "A"), At(10, 0));
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, BulkShiftRefusalsAndCancel) {
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::nullopt);  // nothing selected
    // Column 2 is a header, so the selection is refused although the other cell holds a time.
    grid.Select({{0, 2}, {0, 3}});
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().text, "時刻のみを正しく選択してください");
    EXPECT_TRUE(h.dialogs.calls.empty());
    grid.SetText(0, 3, "1000");
    grid.Select({{0, 3}});
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::nullopt);  // cancelled
    EXPECT_EQ(Down(0).GetTime(true, "A"), At(10, 0));
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(DialogsTest, BulkShiftAcrossMidnightIsAskedFirst) {
    grid.SetText(0, 3, "1000");
    grid.Select({{0, 3}});
    // 10:00 moved 14 hours later lands on the next day: asked, and No changes nothing.
    h.dialogs.timeShift = TimeShiftValues{14, 0, 0, true};
    h.messages.Answer(DialogResult::No);
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().caption, "確認");
    EXPECT_EQ(h.messages.Last().text,
              "列車番号101のA駅の時刻10:00が日付をまたいで翌日へ移動します\r\n時刻は同じ日の時刻として記録されます。続けますか?");
    EXPECT_EQ(Down(0).GetTime(true, "A"), At(10, 0));
    EXPECT_FALSE(h.core.Modified());
    // Yes: the time folds onto the day, as a train running after midnight.
    h.messages.Answer(DialogResult::Yes);
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::vector<int>{0});
    // 10:00 plus 14 hours is 24:00, stored as 0:00.
    EXPECT_EQ(Down(0).GetTime(true, "A"), At(0, 0));
    // A shift that stays within the day asks nothing.
    const std::size_t asked = h.messages.shown.size();
    h.dialogs.timeShift = TimeShiftValues{0, 5, 0, true};
    EXPECT_EQ(h.core.OnAllTimeModification(true, grid), std::vector<int>{0});
    EXPECT_EQ(h.messages.shown.size(), asked);
}

TEST_F(DialogsTest, PatternBeyondTheDirectionsLimitIsRefusedBeforeCreating) {
    // The limit is 10000, so the loop adds 9996 trains to the fixture's two and leaves room for
    // just two more. They need no times, as only their number matters.
    for (int i = 0; i < ChartCoreInterface::kMaxTrainsPerDirection - 4; ++i) AddTrain(h.core, true, "x" + std::to_string(i), {});
    // The grid is rebuilt so that its columns match the trains that now exist.
    grid = FakeGrid::ForStations({{"A"}, {"B", true, true}, {"C"}}, h.core.GetTrainInfo().GetTrainCount(true));
    grid.SetCurrentCell(0, 3);
    grid.Select({{0, 3}, {0, 4}});
    // Two selected trains repeated twice make 4, and 9998 + 4 = 10002 is over the limit.
    h.dialogs.pattern = PatternDiagramValues{10, 0, 2};  // 4 copies: two too many
    const int before = h.core.GetTrainInfo().GetTrainCount(true);
    // This refusal returns 0, as a cancelled dialog does; -1 is returned for a wrong selection.
    EXPECT_EQ(h.core.OnPatternDiagram(true, grid), 0);
    EXPECT_EQ(h.core.GetTrainInfo().GetTrainCount(true), before);
    EXPECT_EQ(h.messages.Last().text, "パターンダイヤで4本の列車が作成されますが、1方向の列車は10000本までです（現在9998本）");
    h.dialogs.pattern = PatternDiagramValues{10, 0, 1};  // 2 copies fit
    // 9998 + 2 = 10000, so reaching the limit exactly is allowed.
    EXPECT_EQ(h.core.OnPatternDiagram(true, grid), 2);
    EXPECT_EQ(h.core.GetTrainInfo().GetTrainCount(true), before + 2);
}

TEST_F(DialogsTest, NumberingNeverTakesAnotherTrainsNumber) {
    // An up train, although down trains are being numbered: the check covers both directions.
    AddTrain(h.core, false, "303M", {});
    grid.SetCurrentCell(0, 3);
    grid.Select({{0, 3}, {0, 4}});
    // The numbers rise by two, so the trains would become 301M and 303M. The clash comes with the
    // second one, yet the first must not be renamed either, so all numbers are checked before any
    // is written.
    h.dialogs.autoTrainID = AutoTrainIDValues{301, "M", "", 1};
    EXPECT_EQ(h.core.OnAutoTrainID(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().text, "列車番号303Mは上りの他の列車がすでに使っています。別の番号を指定してください");
    EXPECT_EQ(Down(0).ID(), "101");
    EXPECT_FALSE(h.core.Modified());
    // The selected trains' own numbers may be handed round among them.
    h.dialogs.autoTrainID = AutoTrainIDValues{101, "", "", 1};
    EXPECT_TRUE(h.core.OnAutoTrainID(true, grid));
    EXPECT_EQ(Down(0).ID(), "101");
    EXPECT_EQ(Down(1).ID(), "103");
}

TEST_F(DialogsTest, ManualTrainOrderIsTakenOverOnlyWhenComplete) {
    AddTrain(h.core, true, "105", {});
    // Index 0 appears twice and 2 is missing. Taking this over would double one train and lose
    // another, so the order is refused as a whole.
    h.dialogs.trainSequence = std::vector<int>{0, 0, 1};
    EXPECT_FALSE(h.core.OnAllTrainModification(true));
    EXPECT_EQ(Down(0).ID(), "101");
    EXPECT_FALSE(h.core.Modified());

    // Each entry names the old index of the train that goes to that place: 2 puts 105 first, then
    // 0 and 1 follow with 101 and 103.
    h.dialogs.trainSequence = std::vector<int>{2, 0, 1};
    EXPECT_TRUE(h.core.OnAllTrainModification(true));
    EXPECT_EQ(Down(0).ID(), "105");
    EXPECT_EQ(Down(1).ID(), "101");
    EXPECT_EQ(Down(2).ID(), "103");
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, OrderAtAStationTakesHoursFromZeroAndKeepsTiesInOrder) {
    ChartCoreInterface& core = h.core;
    // The fixture's trains also have times at A and would mix into the order.
    core.GetTrainInfo().ClearAllInfo();
    AddTrain(core, true, "late", {{"A", 23, 50}});
    AddTrain(core, true, "none", {{"C", 8, 0}});  // no time at A: keeps its place
    AddTrain(core, true, "early", {{"A", 0, 10}});
    AddTrain(core, true, "sameTime", {{"A", 0, 10}});

    EXPECT_FALSE(core.OnAllTrainSequenceOnStation(true));  // cancelled
    // The station list handed to the dialog is recorded even though it was cancelled.
    EXPECT_EQ(h.dialogs.shownStationNames, core.GetAllStationNames());
    EXPECT_FALSE(core.Modified());

    h.dialogs.sequenceStation = "A";
    EXPECT_TRUE(core.OnAllTrainSequenceOnStation(true));
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Down(i).ID());
    // The times at A sort as 0:10, 0:10, 23:50, so a train just after midnight comes first, not
    // after the late one. "none" holds index 1 and the others fill the places 0, 2 and 3; of the
    // two equal times the one that stood first stays ahead.
    EXPECT_EQ(ids, (std::vector<std::string>{"early", "none", "sameTime", "late"}));
    EXPECT_TRUE(core.Modified());
}

TEST_F(DialogsTest, PatternDiagramCountsCopiesAndMarksEvenACancel) {
    // A header column. A wrong selection gives -1 and leaves Modified alone.
    grid.Click(0, 2);
    EXPECT_EQ(h.core.OnPatternDiagram(true, grid), -1);
    EXPECT_EQ(h.messages.Last().text, "列車のみを正しく選択してください");
    EXPECT_FALSE(h.core.Modified());

    grid.Click(0, 4);
    // The dialog is cancelled: no copies are made, but unlike the refusal above this sets
    // Modified.
    EXPECT_EQ(h.core.OnPatternDiagram(true, grid), 0);
    EXPECT_TRUE(h.core.Modified());

    // Train 103 leaves A at 11:00. Two copies 15 minutes apart leave at 11:15 and 11:30, and their
    // numbers go on by two from 103, giving 105 and 107.
    h.dialogs.pattern = PatternDiagramValues{15, 0, 2};
    EXPECT_EQ(h.core.OnPatternDiagram(true, grid), 2);
    ASSERT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 4);
    // The copies are found by number, so the test does not fix their place in the list.
    const TrainItem* first = h.core.GetTrainInfo().FindTrain("105");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTime(true, "A"), At(11, 15));
    const TrainItem* second = h.core.GetTrainInfo().FindTrain("107");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTime(true, "A"), At(11, 30));
}

TEST_F(DialogsTest, AutomaticNumberingNeedsTwoTrains) {
    // A single train is refused before the dialog opens.
    grid.Click(0, 3);
    EXPECT_EQ(h.core.OnAutoTrainID(true, grid), std::nullopt);
    EXPECT_EQ(h.messages.Last().text, "複数の列車を指定してください");
    EXPECT_TRUE(h.dialogs.calls.empty());

    grid.Select({{0, 3}, {0, 4}});
    EXPECT_EQ(h.core.OnAutoTrainID(true, grid), std::nullopt);  // cancelled
    EXPECT_FALSE(h.core.Modified());

    h.dialogs.autoTrainID = AutoTrainIDValues{301, "M", "", 1};
    EXPECT_EQ(h.core.OnAutoTrainID(true, grid), (std::vector<int>{0, 1}));
    EXPECT_EQ(Down(0).ID(), "301M");
    EXPECT_EQ(Down(1).ID(), "303M");
    // The name was empty before, so numbering also recomputes the derived stations of the trains.
    EXPECT_EQ(Down(1).GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_TRUE(h.core.Modified());
}

// ---- CSV ----

TEST_F(DialogsTest, CsvImportAsksForAFileFirst) {
    // No path is queued, so the command ends after the file question and the import dialog never
    // opens.
    EXPECT_EQ(h.core.OnCSVImport(true), std::nullopt);
    ASSERT_EQ(h.files.asked.size(), 1u);
    EXPECT_EQ(h.files.asked[0].second, "CSV形式(*.csv)|*.csv|すべてのファイル(*.*)|*.*");
    EXPECT_TRUE(h.dialogs.calls.empty());

    h.files.answers.push_back(std::string("/data/in.csv"));
    // False imports up trains, which the recorded call shows as "up" next to the path.
    EXPECT_EQ(h.core.OnCSVImport(false), std::nullopt);  // import dialog not confirmed
    EXPECT_EQ(h.dialogs.calls, std::vector<std::string>{"RunCsvTrainImport:/data/in.csv:up"});
    EXPECT_FALSE(h.core.Modified());

    // Confirmed although the import stopped early: the numbers read come back.
    h.files.answers.push_back(std::string("/data/in.csv"));
    h.dialogs.csvImport = [](ChartCoreInterface&) {
        return CsvImportOutcome{DialogResult::OK, false, {"901", "903"}};
    };
    EXPECT_EQ(h.core.OnCSVImport(true), (std::vector<std::string>{"901", "903"}));
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(DialogsTest, ImportedTrainsAreMarkedAndDerivedHoweverTheDialogCloses) {
    // The handler adds its train straight to the core, so the train is there before the dialog
    // closes and a Cancel does not take it back. Marking and deriving must therefore happen in
    // both rounds.
    for (DialogResult closed : {DialogResult::OK, DialogResult::Cancel}) {
        // The first round sets the flag, so it is cleared for the second round to prove anything.
        h.core.SetModified(false);
        h.files.answers.push_back(std::string("/data/in.csv"));
        // A different number in each round, so FindTrain below returns the train added in that
        // round.
        const std::string id = closed == DialogResult::OK ? "901" : "903";
        h.dialogs.csvImport = [&](ChartCoreInterface& core) {
            // With times at B and C only, the derived start must be B; "A" would mean that the
            // stations were taken from the line and not from the train's times.
            AddTrain(core, true, id, {{"B", 9, 0}, {"C", 9, 10}});
            return CsvImportOutcome{closed, true, {id}};
        };
        EXPECT_EQ(h.core.OnCSVImport(true), std::vector<std::string>{id});
        EXPECT_TRUE(h.core.Modified());
        const TrainItem* train = h.core.GetTrainInfo().FindTrain(id);
        ASSERT_NE(train, nullptr);
        EXPECT_EQ(train->GetStartStopStationsInfo().StartStnName(), "B");
        EXPECT_EQ(train->GetStartStopStationsInfo().EndStnName(), "C");
    }
    EXPECT_EQ(Down(0).GetStartStopStationsInfo().StartStnName(), "");  // trains already there are left alone
}

TEST_F(DialogsTest, TrainCountOnlyShowsItsDialog) {
    h.core.OnCountTrain();
    // The command passes on to the dialog and changes nothing, so Modified stays off.
    EXPECT_EQ(h.dialogs.calls.back(), "ShowTrainCount");
    EXPECT_FALSE(h.core.Modified());
}

}  // namespace
}  // namespace velmarik
