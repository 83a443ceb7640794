// The editor's document life: the unsaved-changes question, open and save failures, the window
// title and the recent files.
#include "editorcore/documentsession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "chartcore/document/documenterror.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {
namespace {

namespace fs = std::filesystem;
using testing::FakeFileDialog;
using testing::FakeMessageBox;

// ---- Recent files ----

struct RecentCase {
    const char* name;
    std::vector<std::string> start;  // through SetFiles
    std::vector<std::string> add;    // then Add, in order
    std::vector<std::string> remove; // then Remove, in order
    std::vector<std::string> expected;
};

// Both ends are included: Numbered(1, 3) gives f1, f2, f3. A from greater than to gives an empty
// list.
std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back("f" + std::to_string(i));
    return v;
}

TEST(RecentFileListTest, KeepsNewestFirstWithoutRepeatsUpToTheLimit) {
    // The expected lists below are written out for a limit of eight, so a change of the limit
    // stops the build here instead of failing in several cases.
    static_assert(RecentFileList::kMax == 8);
    // At the limit, adding f9 after f1 to f8 pushes out f1, but adding f8 again moves it from the
    // back to the front and keeps all eight. In the last case the second "a" and the empty path
    // use up no places, so a to h fill the list and i is dropped.
    const std::vector<RecentCase> cases = {
        {"newest first", {}, {"a", "b", "c"}, {}, {"c", "b", "a"}},
        {"a repeat moves to the front", {}, {"a", "b", "c", "a"}, {}, {"a", "c", "b"}},
        {"re-adding the newest keeps one", {}, {"a", "a"}, {}, {"a"}},
        {"the oldest drops past the limit", {}, Numbered(1, 9), {},
         {"f9", "f8", "f7", "f6", "f5", "f4", "f3", "f2"}},
        {"a repeat at the limit drops nothing", Numbered(1, 8), {"f8"}, {},
         {"f8", "f1", "f2", "f3", "f4", "f5", "f6", "f7"}},
        {"an empty path is not listed", {"a"}, {""}, {}, {"a"}},
        {"remove takes the path out", {"a", "b", "c"}, {}, {"b"}, {"a", "c"}},
        {"removing an unknown path changes nothing", {"a", "b"}, {}, {"x"}, {"a", "b"}},
        {"set drops empties and repeats", {"a", "", "b", "a", "c", "b"}, {}, {}, {"a", "b", "c"}},
        {"set keeps the first of the limit", Numbered(1, 10), {}, {}, Numbered(1, 8)},
        {"set counts only kept entries", {"a", "a", "", "b", "c", "d", "e", "f", "g", "h", "i"}, {}, {},
         {"a", "b", "c", "d", "e", "f", "g", "h"}},
    };
    for (const RecentCase& c : cases) {
        RecentFileList list;
        // SetFiles takes its list newest first, whereas Add puts each path in front, so the same
        // names given through Add come out reversed.
        list.SetFiles(c.start);
        for (const auto& p : c.add) list.Add(p);
        for (const auto& p : c.remove) list.Remove(p);
        EXPECT_EQ(list.Files(), c.expected) << c.name;
    }
}

TEST(RecentFileListTest, SetReplacesTheWholeList) {
    RecentFileList list;
    // An entry added earlier must not survive SetFiles, not even behind the new ones.
    list.Add("old");
    list.SetFiles({"x", "y"});
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"x", "y"}));
}

// ---- The session over a real diagram ----

class DocumentSessionTest : public ::testing::Test {
protected:
    // temp is built from core, and session from core, temp and the two fakes, so those members
    // must be declared before it. The fakes also come before core, which receives pointers to
    // them, and so they outlive it.
    DocumentSessionTest() : temp(core), session(core, temp, messages, files) {
        ChartCorePlatform platform;
        platform.messages = &messages;
        platform.files = &files;
        core.SetPlatform(platform);
    }

    // Each test works on its own copy of the example, since several of them save over, delete or
    // replace the file. The random number and the test name in the folder name keep runs at the
    // same time apart.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("velmarik_session_" + std::to_string(std::random_device{}()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        diagram = (dir / "main_line.xml").string();
        fs::copy_file(fs::path(VELMARIK_SOURCE_DIR) / "examples" / "velmarik_main_line.xml", diagram);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the copied diagram and deletes its first down train, a real unsaved change.
    void OpenAndModify() {
        ASSERT_TRUE(session.OpenFile(diagram));
        ASSERT_FALSE(core.Modified());
        // Taken now because the tests look these names up after the diagram has been closed or
        // replaced, when core can no longer supply them.
        stations = core.GetAllStationNames();
        originalDown = DownCount(core);
        // At least one down train must remain after the deletion, so that the changed diagram can
        // be told from a new one, which has none.
        ASSERT_GT(originalDown, 1u);
        core.OnDeleteTrainsContextMenu(true, {core.GetTrainInfo().GetTrains(true).front().get()});
        ASSERT_TRUE(core.Modified());
        // ExpectAskedToSave counts from here, so anything shown during the setup must not be
        // included.
        messages.shown.clear();
    }

    static std::size_t DownCount(const ChartCoreInterface& c) {
        return c.GetTrainInfo().GetTrains(true).size();
    }
    // The number of down trains in a file, read by a separate facade.
    static std::size_t DownTrainsInFile(const std::string& path) {
        // A second core reads what is really on disk, so the answer does not depend on the diagram
        // open in the session.
        ChartCoreInterface other;
        EXPECT_TRUE(other.OnOpenFile(path)) << path;
        return DownCount(other);
    }
    // True when the departure index knows at least one of the stations.
    bool DepartureIndexBuilt(const std::vector<std::string>& names) const {
        // One known name is enough to call the index built, and false means that none of the names
        // is left. Pass names from the diagram whose index is in question.
        for (const std::string& name : names)
            if (temp.TrnTmInfoMngmt().FindStation(name)) return true;
        return false;
    }
    // Requires that the save question, repeated the given number of times, is everything that was
    // shown. A test that also expects an error message has to check the messages itself.
    void ExpectAskedToSave(std::size_t times) const {
        ASSERT_EQ(messages.shown.size(), times);
        for (const auto& m : messages.shown) {
            EXPECT_EQ(m.text, kSaveChangesQuestion);
            EXPECT_EQ(m.caption, kSaveChangesCaption);
            EXPECT_EQ(m.buttons, MessageButtons::YesNoCancel);
            EXPECT_EQ(m.icon, MessageIcon::Question);
        }
    }

    FakeMessageBox messages;
    FakeFileDialog files;
    ChartCoreInterface core;
    TempChartCoreInterface temp;
    DocumentSession session;
    fs::path dir;
    std::string diagram;
    // The down trains in the file before OpenAndModify deletes one. In these tests originalDown -
    // 1 means the changed diagram is there, and originalDown the one from the file.
    std::size_t originalDown = 0;
    std::vector<std::string> stations;  // of the diagram OpenAndModify opened
};

TEST_F(DocumentSessionTest, OpeningSetsNameRecentFilesAndDerivedInformation) {
    EXPECT_FALSE(session.HasDiagram());
    ASSERT_TRUE(session.OpenFile(diagram));
    EXPECT_TRUE(session.HasDiagram());
    EXPECT_EQ(session.FileName(), diagram);
    EXPECT_EQ(session.RecentFiles().Files(), std::vector<std::string>{diagram});
    // Kept for the check after Close, by which time core has no such stations.
    stations = core.GetAllStationNames();
    EXPECT_TRUE(DepartureIndexBuilt(stations));
    EXPECT_TRUE(messages.shown.empty());

    ASSERT_TRUE(session.Close());
    EXPECT_TRUE(messages.shown.empty()) << "an unchanged diagram closes without asking";
    EXPECT_FALSE(session.HasDiagram());
    EXPECT_TRUE(session.FileName().empty());
    // A closed session still has a core with one line and no trains, so the line count does not
    // tell whether a diagram is open; HasDiagram does.
    EXPECT_EQ(core.GetLineCount(), 1);
    EXPECT_EQ(DownCount(core), 0u);
    EXPECT_FALSE(DepartureIndexBuilt(stations));
    EXPECT_FALSE(session.Close()) << "nothing left to close";
}

TEST_F(DocumentSessionTest, CancelOnTheQuestionKeepsEverything) {
    OpenAndModify();
    // Answers are queued before the call that asks, because the fake has to reply while the
    // session is still inside that call.
    messages.Answer(DialogResult::Cancel);
    EXPECT_FALSE(session.New());
    ExpectAskedToSave(1);
    EXPECT_TRUE(files.asked.empty());
    EXPECT_TRUE(session.HasDiagram());
    EXPECT_EQ(session.FileName(), diagram);
    EXPECT_TRUE(core.Modified());
    // The deleted train is missing in memory but still present in the file, so the change was
    // neither saved nor thrown away.
    EXPECT_EQ(DownCount(core), originalDown - 1);
    EXPECT_EQ(DownTrainsInFile(diagram), originalDown) << "nothing was saved";

    // Every way of replacing or closing the diagram stops the same way.
    messages.shown.clear();
    // One answer for each of the three calls below. All three ask, because a cancelled call leaves
    // the diagram modified.
    for (int i = 0; i < 3; ++i) messages.Answer(DialogResult::Cancel);
    EXPECT_FALSE(session.Open());
    EXPECT_FALSE(session.OpenFile(diagram));
    EXPECT_FALSE(session.Close());
    ExpectAskedToSave(3);
    EXPECT_TRUE(files.asked.empty()) << "the file dialog comes only after the question";
    EXPECT_TRUE(session.HasDiagram());
    EXPECT_EQ(DownCount(core), originalDown - 1);
}

TEST_F(DocumentSessionTest, YesSavesThenStartsANewDiagram) {
    OpenAndModify();
    messages.Answer(DialogResult::Yes);
    ASSERT_TRUE(session.New());
    ExpectAskedToSave(1);
    EXPECT_TRUE(files.asked.empty()) << "a diagram with a file saves without asking where";
    // The file has lost the deleted train, so it was written before New emptied the core.
    EXPECT_EQ(DownTrainsInFile(diagram), originalDown - 1);

    EXPECT_TRUE(session.HasDiagram());
    // A new diagram counts as open but has no file yet, so HasDiagram and an empty FileName go
    // together here.
    EXPECT_TRUE(session.FileName().empty());
    EXPECT_FALSE(core.Modified());
    EXPECT_EQ(core.GetLineCount(), 1);
    EXPECT_EQ(DownCount(core), 0u);
    // The names come from the former diagram; finding one would mean that New left the old
    // departure index in place.
    EXPECT_FALSE(DepartureIndexBuilt(stations));
}

TEST_F(DocumentSessionTest, NoDiscardsTheChanges) {
    OpenAndModify();
    messages.Answer(DialogResult::No);
    // Opening the path that is already open still reads the file, which brings the deleted train
    // back.
    ASSERT_TRUE(session.OpenFile(diagram));
    ExpectAskedToSave(1);
    EXPECT_EQ(DownCount(core), originalDown) << "the file was read again, unchanged";
    EXPECT_FALSE(core.Modified());
}

TEST_F(DocumentSessionTest, OpenAsksOnceThenForTheFile) {
    OpenAndModify();
    messages.Answer(DialogResult::No);
    // The message box and the file dialog have separate queues. The question is answered first,
    // then the path is asked for.
    files.answers.push_back(diagram);
    ASSERT_TRUE(session.Open());
    ExpectAskedToSave(1);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].first, "開く");
    EXPECT_EQ(files.asked[0].second, kDiagramFileFilter);
    EXPECT_EQ(DownCount(core), originalDown);

    // A cancelled file dialog opens nothing.
    files.answers.push_back(std::nullopt);
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(session.FileName(), diagram);
}

TEST_F(DocumentSessionTest, YesOnAnUntitledDiagramAsksWhereAndCancellingStops) {
    ASSERT_TRUE(session.New());
    // The flag alone brings up the question; no real change to the diagram is needed.
    core.SetModified(true);
    messages.Answer(DialogResult::Yes);
    files.answers.push_back(std::nullopt);
    // Yes followed by a cancelled file dialog counts as a cancel: the result is false and the
    // diagram stays modified, so the caller must not go on to discard it.
    EXPECT_FALSE(session.ConfirmDiscardChanges());
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].first, "名前を付けて保存");
    EXPECT_EQ(files.asked[0].second, kDiagramFileFilter);
    EXPECT_EQ(files.lastDefaultName, "無題.xml");
    EXPECT_TRUE(core.Modified());

    const std::string target = (dir / "new.xml").string();
    // Still modified, so the question comes again and needs its own answer.
    messages.Answer(DialogResult::Yes);
    files.answers.push_back(target);
    // Once saved, the diagram takes the chosen path as its file name, enters the recent files and
    // is no longer modified.
    EXPECT_TRUE(session.ConfirmDiscardChanges());
    EXPECT_EQ(session.FileName(), target);
    EXPECT_FALSE(core.Modified());
    EXPECT_EQ(session.RecentFiles().Files(), std::vector<std::string>{target});
    EXPECT_EQ(DownTrainsInFile(target), 0u);
}

TEST_F(DocumentSessionTest, SaveAsOffersTheCurrentFileName) {
    ASSERT_TRUE(session.OpenFile(diagram));
    const std::string copy = (dir / "copy.xml").string();
    files.answers.push_back(copy);
    ASSERT_TRUE(session.SaveAs());
    // The file name without its folder is offered, not the full path.
    EXPECT_EQ(files.lastDefaultName, "main_line.xml");
    EXPECT_EQ(session.FileName(), copy);
    // The copy goes in front and the file it was saved from stays behind it.
    EXPECT_EQ(session.RecentFiles().Files(), (std::vector<std::string>{copy, diagram}));
    EXPECT_EQ(DownTrainsInFile(copy), DownCount(core));
}

TEST_F(DocumentSessionTest, AFileThatIsNotADiagramKeepsTheOpenOne) {
    const std::string other = (dir / "other.xml").string();
    fs::copy_file(diagram, other);
    const std::string bad = (dir / "notes.xml").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the session reads it.
    std::ofstream(bad) << "this is not a diagram\n";

    ASSERT_TRUE(session.OpenFile(other));
    // The bad file is listed beforehand so that its removal can be seen. OpenAndModify then moves
    // main_line.xml to the front, giving diagram, bad, other, and the failed open leaves diagram,
    // other.
    session.RecentFiles().SetFiles({bad, other, diagram});
    OpenAndModify();  // the open diagram is now main_line.xml, modified
    // No permits the changes to be dropped, but they are dropped only once the new file has been
    // read. Here the read fails, so the changed diagram stays.
    messages.Answer(DialogResult::No);

    EXPECT_FALSE(session.OpenFile(bad));
    ASSERT_EQ(messages.shown.size(), 2u) << "the question, then the read failure once";
    EXPECT_EQ(messages.shown[1].text, kOpenFileFailedMessage);
    EXPECT_EQ(messages.shown[1].caption, "エラー");
    EXPECT_TRUE(session.HasDiagram());
    EXPECT_EQ(session.FileName(), diagram);
    // One train fewer than in the file: the open diagram was kept as it was, not read again from
    // disk.
    EXPECT_EQ(DownCount(core), originalDown - 1);
    EXPECT_TRUE(DepartureIndexBuilt(stations));
    EXPECT_EQ(session.RecentFiles().Files(), (std::vector<std::string>{diagram, other}));

    // A file that has gone away goes from the list the same way.
    const std::string gone = (dir / "gone.xml").string();
    session.RecentFiles().Add(gone);
    // The failed open left the diagram modified, so the question is asked a second time.
    messages.Answer(DialogResult::No);
    EXPECT_FALSE(session.OpenFile(gone));
    EXPECT_EQ(session.RecentFiles().Files(), (std::vector<std::string>{diagram, other}));
}

TEST_F(DocumentSessionTest, FailedOpenWithoutADiagramLeavesNone) {
    EXPECT_FALSE(session.OpenFile((dir / "missing.xml").string()));
    EXPECT_FALSE(session.HasDiagram());
    EXPECT_EQ(session.WindowTitle(), "Velmarik");
    // A path enters the list after a successful open, so a failed one leaves it empty.
    EXPECT_TRUE(session.RecentFiles().Files().empty());
}

TEST_F(DocumentSessionTest, SaveIntoAMissingFolderFailsAndKeepsModified) {
    OpenAndModify();
    // The parent folder does not exist, and saving does not create it.
    const std::string target = (dir / "no such folder" / "out.xml").string();
    files.answers.push_back(target);
    EXPECT_FALSE(session.SaveAs());

    ASSERT_EQ(messages.shown.size(), 1u);
    const auto& error = messages.shown[0];
    EXPECT_EQ(error.caption, "エラー");
    EXPECT_EQ(error.buttons, MessageButtons::OK);
    EXPECT_EQ(error.icon, MessageIcon::Error);
    // The message is this fixed part with the path, followed by the reason that core recorded for
    // the failure.
    const std::string head = std::string("ファイルを保存できませんでした\n") + target + "\n";
    ASSERT_EQ(error.text.substr(0, head.size()), head) << error.text;
    EXPECT_EQ(error.text.substr(head.size()), core.LastDocumentError().reason);
    // Without this, an empty reason would match an empty end of the message and the check above
    // would prove nothing.
    EXPECT_FALSE(core.LastDocumentError().reason.empty());

    EXPECT_TRUE(core.Modified());
    // The new name is taken over only after a successful save; until then the title, the recent
    // files and the next Save stay with the old file.
    EXPECT_EQ(session.FileName(), diagram);
    EXPECT_EQ(session.RecentFiles().Files(), std::vector<std::string>{diagram});
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(DownTrainsInFile(diagram), originalDown) << "the old file is untouched";
}

TEST_F(DocumentSessionTest, YesWhoseSaveFailsKeepsTheDiagram) {
    OpenAndModify();
    // The diagram's file has been replaced by a folder, so saving over it cannot succeed.
    fs::remove(diagram);
    fs::create_directory(diagram);
    messages.Answer(DialogResult::Yes);
    EXPECT_FALSE(session.New());
    // The question is first and the save failure second. New must then stop, or the changes the
    // user asked to keep would be lost.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].caption, "エラー");
    // rfind from position 0 finds the text at the very start or not at all, so this checks the
    // beginning and leaves the reason open.
    EXPECT_EQ(messages.shown[1].text.rfind(std::string("ファイルを保存できませんでした\n") + diagram, 0), 0u)
        << messages.shown[1].text;
    EXPECT_TRUE(session.HasDiagram());
    EXPECT_EQ(session.FileName(), diagram);
    EXPECT_TRUE(core.Modified());
    EXPECT_EQ(DownCount(core), originalDown - 1);
}

TEST_F(DocumentSessionTest, WindowTitleShowsNameAndMark) {
    EXPECT_EQ(session.WindowTitle(), "Velmarik");
    ASSERT_TRUE(session.New());
    EXPECT_EQ(session.WindowTitle(), "無題 - Velmarik");
    core.SetModified(true);
    EXPECT_EQ(session.WindowTitle(), "無題* - Velmarik");
    // Answers the question that opening a file over the modified new diagram brings up.
    messages.Answer(DialogResult::No);
    ASSERT_TRUE(session.OpenFile(diagram));
    EXPECT_EQ(session.WindowTitle(), "main_line.xml - Velmarik");
    // The mark follows core's modified flag, so setting it there is enough to change the title,
    // and a successful save takes the mark away.
    core.SetModified(true);
    EXPECT_EQ(session.WindowTitle(), "main_line.xml* - Velmarik");
    ASSERT_TRUE(session.Save());
    EXPECT_EQ(session.WindowTitle(), "main_line.xml - Velmarik");
    ASSERT_TRUE(session.Close());
    EXPECT_EQ(session.WindowTitle(), "Velmarik");
    // Both calls must give up before reaching the file dialog, which the last check confirms.
    EXPECT_FALSE(session.Save()) << "nothing to save without a diagram";
    EXPECT_FALSE(session.SaveAs());
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(DocumentSessionTest, ANewDiagramInheritsNoRostersOrSplitMergeEntries) {
    ASSERT_TRUE(session.OpenFile(diagram));
    const std::string id = core.GetTrainInfo().GetTrains(true).front()->ID();
    // The roster and the split and merge entry refer to a train of this diagram by its ID, so they
    // would point at nothing once New has removed the trains.
    CarManagementItem roster("1");
    roster.AddNewTrainID(id);
    core.CarMgmtLib().CarMgmtInfo().GetCarManagementItems().push_back(roster);
    const std::vector<std::string> names = core.GetAllStationNames();
    core.CarMgmtLib().TrnSplitMergeInfo().AddNewItem(id, names.front(), names.back());
    ASSERT_TRUE(session.New());
    EXPECT_TRUE(core.CarMgmtLib().CarMgmtInfo().GetCarManagementItems().empty());
    // -1 is the answer for a train without an entry, so a count of 0 would not do here.
    EXPECT_EQ(core.CarMgmtLib().TrnSplitMergeInfo().GetItemCount(id), -1);
}

}  // namespace
}  // namespace velmarik
