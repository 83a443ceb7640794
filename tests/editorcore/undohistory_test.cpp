// Undo and redo over the document: exact bytes back and forth, the saved state and Modified, the
// byte budget, changes made outside a recorded command, and the selection across a step.
#include "editorcore/undohistory.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

// Serialises the current document, so that two states can be compared byte for byte. A failure to
// serialise is reported as a test failure but does not stop the test.
std::string Bytes(const ChartCoreInterface& core) {
    std::string bytes, error;
    EXPECT_TRUE(diagramdocument::FileBytes(*core.GetXmlDocument(), bytes, error)) << error;
    return bytes;
}

// Reset runs after the file is open, which makes the opened document the state that undoing leads
// back to. The history is built on the core and so is declared after it, to be destroyed first.
class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, nullptr});
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        history.Reset();
    }
    // Looks the train up by position at each call. A deletion shifts the positions and an undo
    // restores trains, so a reference should not be kept across either.
    TrainItem& Down(int i) { return *core.GetTrainInfo().GetTrain(true, i); }
    // Renames a train, as a command would, and records the step.
    bool Rename(int i, const std::string& id, const std::string& step) {
        Down(i).SetID(id);
        core.SetModified(true);
        // Record's answer is passed on: false means that the document is the same as before and no
        // step was made.
        return history.Record(step);
    }

    testing::FakeMessageBox messages;
    ChartCoreInterface core;
    UndoHistory history{core};
};

TEST_F(UndoHistoryTest, UndoAndRedoGiveTheExactBytesOfEveryStateInAnyNumberOfSteps) {
    const int count = core.GetTrainInfo().GetTrainCount(true);
    // Positions 0, 1 and 2 are used below: one train is renamed and two are deleted.
    ASSERT_GE(count, 3);
    // states[i] holds the bytes after i steps, with the opened document at index 0.
    std::vector<std::string> states{Bytes(core)};
    ASSERT_TRUE(Rename(0, "X1", "列車の変更"));
    states.push_back(Bytes(core));
    ASSERT_EQ(core.OnDeleteTrainsContextMenu(true, {&Down(1), &Down(2)}).size(), 2u);
    ASSERT_TRUE(history.Record("列車の削除"));
    states.push_back(Bytes(core));
    ASSERT_TRUE(Rename(0, "X2", "列車の変更"));
    states.push_back(Bytes(core));

    EXPECT_EQ(history.UndoCount(), 3u);
    EXPECT_EQ(history.UndoName(), "列車の変更");
    // Three steps lie behind the document, so the first undo must give states[2] and the third the
    // opened bytes in states[0].
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Bytes(core), states[static_cast<std::size_t>(i)]) << "undo to state " << i;
    }
    EXPECT_FALSE(history.CanUndo());
    // With nothing left to undo the call returns false and leaves the document alone, which the
    // train count confirms.
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), count);
    // All steps are undone, so the next one to redo is the first rename and not the deletion.
    EXPECT_EQ(history.RedoName(), "列車の変更");
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(Bytes(core), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(history.Redo());
}

TEST_F(UndoHistoryTest, ACommandThatChangedNothingIsNoStep) {
    EXPECT_FALSE(history.Record("時刻の入力"));
    // Setting the id the train already has leaves the bytes equal. A step depends on the
    // document's content, not on a setter having been called.
    Down(0).SetID(Down(0).ID());
    EXPECT_FALSE(history.Record("時刻の入力"));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.ByteSize(), 0u);
}

TEST_F(UndoHistoryTest, ModifiedIsClearedExactlyWhenBackAtTheSavedState) {
    ASSERT_TRUE(Rename(0, "A", "1"));
    ASSERT_TRUE(Rename(0, "B", "2"));
    // Saving takes both calls: MarkSaved tells the history which state is on file, and SetModified
    // clears the core's own flag.
    history.MarkSaved();
    core.SetModified(false);
    ASSERT_TRUE(Rename(0, "C", "3"));
    EXPECT_TRUE(core.Modified());
    ASSERT_TRUE(history.Undo());  // back at the save
    EXPECT_FALSE(core.Modified());
    ASSERT_TRUE(history.Undo());  // before it
    EXPECT_TRUE(core.Modified());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(core.Modified());
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(core.Modified());
    // A new command after an undo past the save point makes the saved state unreachable.
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    // The two undos led from C through B to A. Recording D from there discards the steps to B and
    // C, and B was the saved state, so no number of undos or redos can reach it now.
    ASSERT_TRUE(Rename(0, "D", "4"));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(core.Modified()) << "the opened state is not the saved one any more";
}

// An imported diagram is modified from the start: no file holds it, so undoing back to it keeps
// the mark and the question before closing.
TEST_F(UndoHistoryTest, ADiagramModifiedWhenTheHistoryStartsHasNoSavedState) {
    // The flag has to be set before Reset, which takes it to decide whether the starting state
    // counts as saved.
    core.SetModified(true);
    history.Reset();
    ASSERT_TRUE(Rename(0, "A", "1"));
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(core.Modified());
    // Saving while back at the starting state makes that state the saved one, so a redo and an
    // undo now end unmodified.
    history.MarkSaved();
    core.SetModified(false);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(core.Modified());
}

TEST_F(UndoHistoryTest, RecordSetsModifiedForAChangeTheCommandDidNotMark) {
    core.SetModified(false);
    // The id is changed without SetModified, so Record has to find the difference in the document
    // itself and set the flag.
    Down(0).SetID("Z");
    ASSERT_TRUE(history.Record("x"));
    EXPECT_TRUE(core.Modified());
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(core.Modified()) << "back at the opened file";
}

TEST_F(UndoHistoryTest, TheBudgetDropsTheOldestStepsButKeepsTheNewest) {
    // A budget of one byte is less than any step needs. The second Record therefore drops step 1,
    // while step 2 stays although it alone is over the budget.
    UndoHistory small(core, 1);
    small.Reset();
    const std::string opened = Bytes(core);
    Down(0).SetID("A");
    ASSERT_TRUE(small.Record("1"));
    const std::string afterFirst = Bytes(core);
    Down(0).SetID("B");
    ASSERT_TRUE(small.Record("2"));
    EXPECT_EQ(small.UndoCount(), 1u);
    EXPECT_LT(small.ByteSize(), 1000u);
    // The one remaining step leads back to the state after \"1\"; the opened document can no
    // longer be reached.
    ASSERT_TRUE(small.Undo());
    EXPECT_EQ(Bytes(core), afterFirst);
    EXPECT_FALSE(small.CanUndo());
    EXPECT_TRUE(core.Modified()) << "the saved state was dropped with the oldest step";
    EXPECT_NE(Bytes(core), opened);
}

TEST_F(UndoHistoryTest, AStepKeepsOnlyTheChangedMiddleOfTheDocument) {
    const std::size_t whole = Bytes(core).size();
    ASSERT_TRUE(Rename(3, "Q123", "x"));
    // A rename touches a few bytes, so a step that kept whole copies of the document would far
    // exceed this bound. The full size serves just for the failure message.
    EXPECT_LT(history.ByteSize(), 400u) << "of a document of " << whole << " bytes";
}

TEST_F(UndoHistoryTest, ChangesFarApartKeepTheirPartsAndNotEverythingBetween) {
    const int count = core.GetTrainInfo().GetTrainCount(true);
    const std::string before = Bytes(core);
    // The first down train and the last up train: far apart in the document.
    Down(0).SetID("first");
    core.GetTrainInfo().GetTrain(false, core.GetTrainInfo().GetTrainCount(false) - 1)->SetID("last");
    ASSERT_TRUE(history.Record("x"));
    // Storing one range from the first change to the last would take in nearly all the trains
    // between them, so the small bound shows that the two changes are kept as separate parts.
    EXPECT_LT(history.ByteSize(), 2000u) << "of a document of " << before.size() << " bytes";
    // A deletion in the middle of the list, with whatever the rosters lose far below it.
    const std::string renamed = Bytes(core);
    core.OnDeleteTrainsContextMenu(true, {&Down(count / 2), &Down(count / 2 + 1)});
    ASSERT_TRUE(history.Record("列車の削除"));
    const std::string deleted = Bytes(core);
    ASSERT_TRUE(history.Undo());
    // Comparing inside EXPECT_TRUE keeps gtest from printing two whole documents when they differ.
    EXPECT_TRUE(Bytes(core) == renamed);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(Bytes(core) == before);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(Bytes(core) == deleted);
}

TEST_F(UndoHistoryTest, UndoTakesBackAChangeMadeOutsideARecordedCommandFirst) {
    ASSERT_TRUE(Rename(0, "A", "列車の変更"));
    const std::string afterCommand = Bytes(core);
    Down(1).SetID("outside");
    // The document no longer matches the last recorded state, so Undo first turns the difference
    // into an unnamed step and takes that one back. The rename to A stays in place and is next to
    // be undone.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Bytes(core), afterCommand);
    EXPECT_EQ(history.UndoName(), "列車の変更");
    EXPECT_EQ(history.RedoName(), UndoHistory::kUnnamedStep);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Down(1).ID(), "outside");
}

TEST_F(UndoHistoryTest, RedoStopsWhenTheDiagramChangedSinceTheUndo) {
    ASSERT_TRUE(Rename(0, "A", "1"));
    ASSERT_TRUE(history.Undo());
    Down(1).SetID("outside");
    // The step to redo was made against the state the undo restored. Train 1 has changed since, so
    // Redo refuses, leaves that change standing and gives up the steps it could have redone.
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(Down(1).ID(), "outside");
    EXPECT_FALSE(history.CanRedo());
    // The outside change has itself become a step that can be undone.
    ASSERT_TRUE(history.Undo());
    EXPECT_NE(Down(1).ID(), "outside");
}

TEST_F(UndoHistoryTest, WhatTheDocumentDoesNotHoldStaysAsTheEditorHasIt) {
    // These three values live in the core and not in the document's bytes. Undo restores the
    // document's state, so they must be carried across it.
    core.SetVersion(2.1f);
    core.dgSetting().SetbSidingDrawing(true);
    core.dgSetting().SetbHourDrawing(true);
    ASSERT_TRUE(Rename(0, "A", "1"));
    ASSERT_TRUE(history.Undo());
    EXPECT_FLOAT_EQ(core.Version(), 2.1f);
    EXPECT_TRUE(core.dgSetting().bSidingDrawing());
    EXPECT_TRUE(core.dgSetting().bHourDrawing());
    // The station cache and the derived stations are there for the restored trains.
    EXPECT_NE(core.GetStationNamesForThisLineID(0), nullptr);
    EXPECT_FALSE(Down(0).GetStartStopStationsInfo().StartStnName().empty());
}

TEST_F(UndoHistoryTest, TheSelectionFollowsTheTrainsByPositionAndNumber) {
    TrainItem* first = &Down(0);
    TrainItem* second = &Down(1);
    const std::string secondId = second->ID();
    DiagramSelection selection;
    selection.trains = {first, second};
    selection.stations = {core.GetAllStationNames().front(), "no such station"};
    // The memo is made while both pointers are valid. It notes positions and numbers, so that
    // after the deletion nothing has to be read through the old pointers.
    const SelectionMemo memo(core, selection);
    // Delete the first train: the second now stands at position 0 and is found by its number.
    core.OnDeleteTrainsContextMenu(true, {first});
    const DiagramSelection resolved = memo.Resolve(core);
    ASSERT_EQ(resolved.trains.size(), 1u);
    EXPECT_EQ(resolved.trains[0], second);
    EXPECT_EQ(resolved.trains[0]->ID(), secondId);
    // A station name that the diagram does not have is dropped without an error.
    EXPECT_EQ(resolved.stations, std::vector<std::string>{core.GetAllStationNames().front()});
}

}  // namespace
}  // namespace velmarik
