// The facade's entry points into the operations features: automatic-train settings, rosters,
// split/merge information and merging.
#include <gtest/gtest.h>

#include <functional>

#include "chartcore/facade/automaticlinesetting.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddBranchLine;
using testing::AddStations;
using testing::AddTrain;
using testing::FacadeHarness;
using testing::FakeGrid;

using Pair = AutomaticLineSettingValues::Pair;

// The shared scene: a main line A to D, a branch from B through X and Y back to D, and two down
// trains that meet at B, where 101 arrives at 10:10 and 103 leaves at 10:12. In the grid the
// trains begin at column 3, so 101 is column 3 and 103 is column 4.
struct OperationsTest : ::testing::Test {
    OperationsTest() {
        AddStations(*h.core.GetLineInfo(0), {{"A", 0}, {"B", 5}, {"C", 10}, {"D", 15}});
        LineInfo& branch = AddBranchLine(h.core, "支線", "B", 0.0f, "D", 9.0f);
        AddStations(branch, {{"X", 3}, {"Y", 6}});
        AddTrain(h.core, true, "101", {{"A", 10, 0}, {"B", 10, 10}});
        AddTrain(h.core, true, "103", {{"B", 10, 12}, {"C", 10, 20}});
        grid = FakeGrid::ForStations({{"A"}, {"B"}, {"C"}, {"D"}}, 2);
    }
    // Pair k of a line describes the stretch from station k to station k + 1 and the flags of
    // station k + 1. The main line's third pair therefore gives C-D four tracks and sets D's
    // flags. Pair{2, false, false} is the plain case that leaves neither a track item nor a
    // station item. D ends both lines and gets different flags from each, which tests who wins.
    AutomaticLineSettingValues LineValues() {
        AutomaticLineSettingValues v;
        // Main line A-B-C-D; the branch's list is B X Y D.
        v.Lines().push_back({Pair{1, true, false}, Pair{2, false, false}, Pair{4, false, true}});
        v.Lines().push_back({Pair{1, true, true}, Pair{2, false, false}, Pair{1, true, false}});
        return v;
    }

    FacadeHarness h;
    FakeGrid grid;
};

TEST_F(OperationsTest, ConfirmedLineSettingRebuildsTracksAndStations) {
    // An item for stations that are on no line. It is absent from the expected list, so confirming
    // must replace the stored items and not add to them.
    h.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("old1", "old2", 1));
    // Giving the fake dialog values makes it confirm; left unset, it acts as cancelled.
    h.dialogs.automaticLineSetting = LineValues();
    h.core.OnModifyAutoLineSetting();

    const AutomaticTrainInfo& info = h.core.ATrnInfo();
    // B-C and X-Y have two tracks and so no item here. The order is that of the lines, and along
    // each line.
    EXPECT_EQ(info.GetTrackItems(), (std::vector<AutomaticTrackItem>{
                                        {"A", "B", 1}, {"C", "D", 4}, {"B", "X", 1}, {"Y", "D", 1}}));
    std::vector<AutomaticStationItem> stations;
    for (const auto& [name, item] : info.GetStationItems()) stations.push_back(item);
    // D keeps the flags of the main line, which reached it first.
    EXPECT_EQ(stations, (std::vector<AutomaticStationItem>{{"B", true, false}, {"D", false, true}, {"X", true, true}}));
    EXPECT_TRUE(h.core.Modified());

    // Reading the settings back gives what the dialog confirmed, apart from D's flags.
    const AutomaticLineSettingValues read = ReadAutomaticLineSetting(info, h.core.GetLineInfoList());
    AutomaticLineSettingValues expected = LineValues();
    // The branch's third pair ends at D, where the main line's flags were kept, so {true, false}
    // comes back as {false, true}. Its own track count, 1 for Y-D, is unaffected. The stretches
    // stored without an item must read back as 2.
    expected.Lines()[1][2] = Pair{1, false, true};
    ASSERT_EQ(read.Lines().size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
        // Sizes are asserted before indexing, so a short list ends the test instead of being read
        // past its end.
        ASSERT_EQ(read.Lines()[m].size(), expected.Lines()[m].size());
        for (std::size_t k = 0; k < read.Lines()[m].size(); ++k) {
            EXPECT_EQ(read.Lines()[m][k].trackCount, expected.Lines()[m][k].trackCount) << m << "/" << k;
            EXPECT_EQ(read.Lines()[m][k].sidingPossible, expected.Lines()[m][k].sidingPossible) << m << "/" << k;
            EXPECT_EQ(read.Lines()[m][k].exchangePossible, expected.Lines()[m][k].exchangePossible) << m << "/" << k;
        }
    }
}

TEST_F(OperationsTest, CancelledLineSettingChangesNothing) {
    h.core.ATrnInfo().AddTrackItem(AutomaticTrackItem("A", "B", 1));
    // No values were given to the fake, so this is the cancelled dialog; the one seeded item must
    // survive.
    h.core.OnModifyAutoLineSetting();
    EXPECT_EQ(h.core.ATrnInfo().GetTrackItems().size(), 1u);
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(OperationsTest, TrainSettingIsEditedOnACopy) {
    // Both callbacks make the same edit, so the answer they return is the only thing that differs
    // between the two runs. It uses kinds.front(), so there must be at least one train type.
    auto addLeg = [](const std::vector<TrainTypeSetting*>& kinds, AutomaticTrainInfo& copy) {
        copy.AddThisTrainItem(true, kinds.front()->Type(), "A", "B", TimeSpan(0, 3, 0), TimeSpan(0, 1, 0));
    };
    // Edits the copy and then cancels. Were the dialog given the live settings, the leg would show
    // up in the check that follows.
    h.dialogs.editAutomaticTrainSetting = [&](const std::vector<TrainTypeSetting*>& kinds, AutomaticTrainInfo& copy) {
        addLeg(kinds, copy);
        return false;
    };
    h.core.OnModifyAutoTrainSetting();
    EXPECT_TRUE(h.core.ATrnInfo().GetDownTrainItems().empty());
    EXPECT_FALSE(h.core.Modified());

    h.dialogs.editAutomaticTrainSetting = [&](const std::vector<TrainTypeSetting*>& kinds, AutomaticTrainInfo& copy) {
        EXPECT_EQ(static_cast<int>(kinds.size()), h.core.dgSetting().GetTrainTypeCount());
        addLeg(kinds, copy);
        return true;
    };
    h.core.OnModifyAutoTrainSetting();
    ASSERT_EQ(h.core.ATrnInfo().GetDownTrainItems().size(), 1u);
    // The list given to the dialog follows the order of the train types, so its front is type 0.
    EXPECT_EQ(h.core.ATrnInfo().GetDownTrainItems()[0].Type(), h.core.dgSetting().GetTrainTypeString(0));
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(OperationsTest, RosterDialogsAndTheirModified) {
    // The fake answers Cancel until carManagementResult is set, and Modified follows that answer.
    EXPECT_EQ(h.core.OnModifyCarManagementInfo(), DialogResult::Cancel);
    EXPECT_FALSE(h.core.Modified());
    h.dialogs.carManagementResult = DialogResult::OK;
    EXPECT_EQ(h.core.OnModifyCarManagementInfo(), DialogResult::OK);
    EXPECT_TRUE(h.core.Modified());

    // Cleared so that the last check covers the two viewing commands, which must not mark the
    // diagram as changed.
    h.core.SetModified(false);
    h.core.ViewTrainHandling();
    // A, B, C and D from the main line plus X and Y. The junctions B and D count once, although
    // the branch touches them too.
    EXPECT_EQ(h.dialogs.trainHandlingStationCount, 6);  // every line's own stations
    h.core.ViewTrainSplitMerge();
    EXPECT_EQ(h.dialogs.calls.back(), "ViewTrainSplitMerge");
    EXPECT_FALSE(h.core.Modified());
}

TEST_F(OperationsTest, ConnectingNeedsTwoTrains) {
    // The same call with two trains succeeds in RosterScene and sets Modified.
    EXPECT_FALSE(h.core.OnAddCarMgmtContextMenu({h.core.GetTrainInfo().GetTrain(true, 0)}));
    EXPECT_FALSE(h.core.Modified());
    EXPECT_FALSE(h.core.OnAddAutomaticTrain(true));
}

TEST_F(OperationsTest, SplitMergeDialogResultDecidesModified) {
    // Column 4 is the second train, hence 103 in the recorded call.
    grid.Click(0, 4);
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromTimetable(true, grid), DialogResult::Cancel);
    EXPECT_EQ(h.dialogs.calls.back(), "EditTrainSplitMerge:103");
    EXPECT_FALSE(h.core.Modified());

    // Returns OK without touching the information, so Modified must come from the answer and not
    // from comparing the data before and after.
    h.dialogs.editTrainSplitMerge = [](TrainSplitMergeInfo&) { return DialogResult::OK; };
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromTimetable(true, grid), DialogResult::OK);
    EXPECT_TRUE(h.core.Modified());

    h.core.SetModified(false);
    // From the diagram the train comes from the list of selected trains, not from a grid cell. The
    // callback set above is still in place and answers OK again.
    const std::vector<TrainItem*> one{h.core.GetTrainInfo().GetTrain(true, 0)};
    EXPECT_EQ(h.core.OnEditTrainSplitMergeFromDiagram(&one), DialogResult::OK);
    EXPECT_EQ(h.dialogs.calls.back(), "EditTrainSplitMerge:101");
    EXPECT_TRUE(h.core.Modified());
}

TEST_F(OperationsTest, MergingKeepsTheChosenTrainAndRecomputesAll) {
    // The columns choose the trains and the rows may differ: column 3 is 101, column 4 is 103.
    grid.Select({{0, 3}, {2, 4}});
    EXPECT_EQ(h.core.OnMergeTrains(true, grid), nullptr);  // choice cancelled
    EXPECT_EQ(h.dialogs.shownTrainCount, 2);
    EXPECT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 2);
    EXPECT_FALSE(h.core.Modified());

    // An index into the trains shown for the choice, not a column: 0 is 101.
    h.dialogs.selectedTrain = 0;
    // Fetched before the merge to show that the chosen train's own object lives on and takes in
    // the other's times. 101 ran A to B and 103 ran B to C, so the result runs A to C.
    TrainItem* first = h.core.GetTrainInfo().GetTrain(true, 0);
    EXPECT_EQ(h.core.OnMergeTrains(true, grid), first);
    ASSERT_EQ(h.core.GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_TRUE(first->FindThisTimeTableItem("C"));
    EXPECT_EQ(first->GetStartStopStationsInfo().StartStnName(), "A");
    EXPECT_EQ(first->GetStartStopStationsInfo().EndStnName(), "C");
    EXPECT_TRUE(h.core.Modified());
}

// A roster 101 -> 102 (down A-C, then up C-B); 104 continues the up run B-A.
struct RosterScene {
    RosterScene() {
        AddStations(*h.core.GetLineInfo(0), {{"A", 0}, {"B", 5}, {"C", 10}});
        AddTrain(h.core, true, "101", {{"A", 10, 0}, {"C", 10, 20}});
        AddTrain(h.core, false, "102", {{"C", 10, 30}, {"B", 10, 40}});
        AddTrain(h.core, false, "104", {{"B", 10, 42}, {"A", 10, 50}});
        // AddTrain leaves the start and end names empty, so they are derived here, before the
        // trains are connected.
        h.core.GetTrainInfo().SetupStartStopStationsInfo(h.core.GetLineInfoList());
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(h.core.OnAddCarMgmtContextMenu({Train("101"), Train("102")}));
        EXPECT_TRUE(h.core.Modified());
        // Cleared so that a later check of Modified speaks for the tested command, not for
        // building the scene.
        h.core.SetModified(false);
    }
    // Looks the train up by number on each call and gives null once that number is gone, so no
    // test holds on to a pointer to a removed train.
    TrainItem* Train(const std::string& id) { return h.core.GetTrainInfo().FindTrain(id); }
    // One inner list per roster, holding its train numbers in running order; empty when no roster
    // is left.
    std::vector<std::vector<std::string>> Rosters() const {
        std::vector<std::vector<std::string>> runs;
        for (const auto& item : h.core.CarMgmtLib().CarMgmtInfo().GetCarManagementItems())
            runs.push_back(item.GetTrainIDs());
        return runs;
    }
    FacadeHarness h;
};

// The scene is a base of its own, apart from the gtest fixture, so that a test can also build
// further scenes as plain objects.
struct RosterFollowUpTest : ::testing::Test, RosterScene {};

TEST_F(RosterFollowUpTest, ConnectingBuildsTheRoster) {
    EXPECT_EQ(Rosters(), (std::vector<std::vector<std::string>>{{"101", "102"}}));
}

TEST_F(RosterFollowUpTest, DeletingATrainFromTheDiagramDropsItsRun) {
    // The result lists the positions of the deleted trains; 102 was the first up train, hence 0.
    // The roster goes as a whole and is not shortened to 101 alone.
    EXPECT_EQ(h.core.OnDeleteTrainsContextMenu(false, {Train("102")}), std::vector<int>{0});
    EXPECT_TRUE(Rosters().empty());
}

TEST_F(RosterFollowUpTest, MergingAwayARosterTrainDropsItsRun) {
    FakeGrid grid = FakeGrid::ForStations({{"C"}, {"B"}, {"A"}}, 2);
    // In the up grid column 3 is 102 and column 4 is 104.
    grid.Select({{0, 3}, {0, 4}});
    h.dialogs.selectedTrain = 1;  // 104 remains
    EXPECT_EQ(h.core.OnMergeTrains(false, grid), Train("104"));
    // 102's times now belong to 104, so the roster refers to a number that no train has.
    EXPECT_EQ(Train("102"), nullptr);
    EXPECT_TRUE(Rosters().empty());
    EXPECT_TRUE(h.core.Modified());
}

// Every command that removes or renumbers a roster train, or breaks the turn-back at C, must
// leave no roster behind: the first kind needs the roster check, the second the roster cleanup.
TEST_F(RosterFollowUpTest, CommandsThatBreakTheRosterDropIt) {
    struct Case {
        const char* name;
        // Takes the scene as a parameter so that each command gets a new one. A failed ASSERT
        // inside returns from the lambda only; the loop still makes its own checks afterwards.
        std::function<void(RosterScene&)> run;
    };
    const Case cases[] = {
        {"delete train answered Yes",
         [](RosterScene& t) {
             FakeGrid up = FakeGrid::ForStations({{"C"}, {"B"}, {"A"}}, 2);
             up.Click(0, 3);
             // Queued before the command, which asks for confirmation while it runs.
             t.h.messages.Answer(DialogResult::Yes);
             ASSERT_TRUE(t.h.core.OnDeleteTrain(false, up).has_value());
         }},
        {"train dialog renumbers",
         [](RosterScene& t) {
             FakeGrid up = FakeGrid::ForStations({{"C"}, {"B"}, {"A"}}, 2);
             up.Click(0, 3);
             // The train itself stays, but nothing is called 102 any more, so the roster's second
             // entry finds no train.
             t.h.dialogs.editTrain = [](TrainProperties& p) { p.id = "202"; return true; };
             ASSERT_TRUE(t.h.core.OnModifyTrain(false, up).has_value());
         }},
        {"train dialog from the diagram renumbers",
         [](RosterScene& t) {
             t.h.dialogs.editTrain = [](TrainProperties& p) { p.id = "202"; return true; };
             const std::vector<TrainItem*> one{t.Train("102")};
             t.h.core.OnModifyTrainFromDiagram(&one);
         }},
        {"merge from the diagram removes 102",
         [](RosterScene& t) {
             t.h.dialogs.selectedTrain = 1;  // 104 remains
             ASSERT_NE(t.h.core.OnMergeTrainsFromDiagram({t.Train("102"), t.Train("104")}), nullptr);
         }},
        {"time delete of 101 at C",
         [](RosterScene& t) {
             FakeGrid down = FakeGrid::ForStations({{"A"}, {"B"}, {"C"}}, 1);
             // Row 2 is C. Without its time there 101 no longer reaches the station where 102
             // starts, although both trains still exist.
             down.Click(2, 3);
             t.h.messages.Answer(DialogResult::Yes);
             ASSERT_TRUE(t.h.core.OnTimeDelete(true, down).has_value());
         }},
        {"station dialog removes C",
         [](RosterScene& t) {
             // Stands in for the user deleting a station: the index counts from 0, so 2 is C, the
             // end of 101 and the start of 102. Returning OK confirms the edit.
             t.h.dialogs.editStations = [](LineList& lines) {
                 lines[0]->GetStationInfo().DeleteStation(2);
                 return DialogResult::OK;
             };
             t.h.core.OnEditStations();
         }},
        {"line dialog removes C",
         [](RosterScene& t) {
             // The same deletion through the other command, as both can take a station away from a
             // roster.
             t.h.dialogs.editLines = [](LineList& lines) {
                 lines[0]->GetStationInfo().DeleteStation(2);
                 return DialogResult::OK;
             };
             t.h.core.OnEditLines();
         }},
    };
    for (const Case& c : cases) {
        RosterScene t;
        // Proves the roster existed, so finding none afterwards is the command's doing.
        ASSERT_EQ(t.Rosters().size(), 1u) << c.name;
        c.run(t);
        EXPECT_TRUE(t.Rosters().empty()) << c.name;
        EXPECT_TRUE(t.h.core.Modified()) << c.name;
    }
}

TEST_F(RosterFollowUpTest, RenumberingDropsRunsUnderNumbersThatAreGone) {
    FakeGrid grid = FakeGrid::ForStations({{"C"}, {"B"}, {"A"}}, 2);
    grid.Select({{0, 3}, {0, 4}});
    grid.SetCurrentCell(0, 3);
    // Both selected trains get new numbers, so the result names positions 0 and 1. Neither was
    // removed, yet the roster is dropped because 102 is no longer a number in use.
    h.dialogs.autoTrainID = AutoTrainIDValues{202, "", "", 1};
    EXPECT_EQ(h.core.OnAutoTrainID(false, grid), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Rosters().empty());
}

}  // namespace
}  // namespace velmarik
