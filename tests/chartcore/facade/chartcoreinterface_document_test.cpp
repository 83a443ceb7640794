/*
 * Opens and saves diagram documents through the facade and checks what a success or a failure
 * leaves behind. The cases drive OnOpenFile, OnSave or the two SetXmlDocument calls on a new core
 * whose message box is a fake, then read back Modified, Version, the diagram and
 * LastDocumentError. A good open replaces the diagram and clears Modified; a failed one must leave
 * both alone, so the failure cases first load a good document and mark it modified. Spoilt files
 * are written to the temporary folder during the run, either as encoded text or as raw bytes.
 */
#include "chartcore/facade/chartcoreinterface.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/operations/carmanagementlib.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

namespace fs = std::filesystem;
using testing::FakeMessageBox;

// VELMARIK_TEST_DATA has to be defined by the build as the data folder. The slash is added here,
// so the folder needs none at its end.
std::string DataPath(const std::string& name) { return std::string(VELMARIK_TEST_DATA) + "/" + name; }

class FacadeDocument : public ::testing::Test {
protected:
    // Just the first of the three platform slots is filled, enough for commands whose one contact
    // with the user is a message.
    void SetUp() override { core.SetPlatform({&messages, nullptr, nullptr}); }
    // Declared before core, so it is built first and destroyed last; core is handed its address.
    FakeMessageBox messages;
    ChartCoreInterface core;
};

TEST_F(FacadeDocument, OpenReadsFileClearsModifiedAndRebuildsStationCache) {
    // A new core starts unmodified, so the flag is raised first; otherwise the check below would
    // pass even if opening never cleared it.
    core.SetModified(true);
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    EXPECT_FALSE(core.Modified());
    EXPECT_FLOAT_EQ(core.Version(), 2.5f);
    EXPECT_EQ(core.GetLineCount(), 3);
    // The names per line are null until the station cache is built, so a non-null answer shows
    // that opening built it.
    ASSERT_NE(core.GetStationNamesForThisLineID(1), nullptr);
    EXPECT_EQ(core.GetLineIDFromStationName("丘の上"), 1);
    EXPECT_EQ(core.CarMgmtLib().TrnSplitMergeInfo().GetItemCount("3001D"), 2);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(core.LastDocumentError().IsSet());
}

TEST_F(FacadeDocument, FailedOpenShowsMessageOnceAndKeepsTheDiagram) {
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    core.SetModified(true);
    const fs::path bad = fs::temp_directory_path() / "velmarik-bad-document.xml";
    // Well-formed XML whose DiagramSetting is empty, so the failure comes from reading the
    // elements and not from parsing. The temporary stream closes at the end of the statement,
    // which puts the text on disk before the open.
    std::ofstream(bad) << "<Velmarik><Version>2.5</Version><DiagramSetting /></Velmarik>";
    EXPECT_FALSE(core.OnOpenFile(bad.string()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "ファイル読み込みに失敗しました\r\nファイル形式が異なっている可能性があります");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
    EXPECT_EQ(core.LastDocumentError().file, bad.string());
    // The path names the element that was wanted, the ダイヤグラム設定 missing from DiagramSetting.
    EXPECT_NE(core.LastDocumentError().path.find("ダイヤグラム設定"), std::string::npos);
    // Nothing of the half-read document replaced the diagram being edited; Modified is untouched.
    EXPECT_EQ(core.GetLineCount(), 3);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 2);
    EXPECT_TRUE(core.Modified());
    fs::remove(bad);

    // The list of messages is not cleared in between, so two entries mean that this second failure
    // added exactly one.
    EXPECT_FALSE(core.OnOpenFile(DataPath("no_such_file.xml")));
    EXPECT_EQ(messages.shown.size(), 2u);
}

// Every kind of reading failure reaches the user as the one two-line message, shown once; the
// diagram being edited and Modified stay as they were, and the reason names the line.
TEST_F(FacadeDocument, EveryReadingFailureShowsTheMessageOnce) {
    // The rich document's text (as the writer makes it), spoilt in one place per case.
    std::string good;
    {
        // Going through LoadFile and ToText gives the text in the writer's layout, so the line
        // numbers counted in it hold for the files made from it.
        pugi::xml_document doc;
        diagramdocument::LoadFile(DataPath("rich_v25.xml"), doc);
        good = diagramdocument::ToText(doc);
    }
    // Changes the first occurrence alone. A text that is not found fails the expectation and
    // returns the document unchanged, because replace at npos would throw.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Erases from the start of the first "from" through the end of the next "to". With "from" at
    // 100 and a 10-byte "to" at 160, it removes 160 + 10 - 100 = 70 bytes. Both texts must occur
    // in the document.
    auto cut = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        return t.erase(at, t.find(to, at) + to.size() - at);
    };
    // One plus the line breaks before the first occurrence. It counts in the good text; the number
    // also fits the spoilt text because the edits it is used for change nothing ahead of that
    // spot.
    auto lineOf = [&good](const std::string& what) {
        const std::size_t at = good.find(what);
        int line = 1;
        for (std::size_t i = 0; i < at && i < good.size(); ++i) line += good[i] == '\n';
        return line;
    };
    const std::string firstEntry = good.substr(good.find("<時刻明細>"), good.find("</時刻明細>") - good.find("<時刻明細>") + 16);
    // 22 is the length of the closing tag </TrainSplitMergeItem>, so the slice takes in the whole
    // first element and pasting it twice yields two entries for one train.
    const std::string firstSplit =
        good.substr(good.find("<TrainSplitMergeItem>"),
                    good.find("</TrainSplitMergeItem>") - good.find("<TrainSplitMergeItem>") + 22);
    struct Case {
        const char* name;
        std::string text;  // UTF-8, written in CP932 as the writer does; empty: no file at all
        int line;          // the line the reason names; 0 where none is known
        // When not empty these bytes are written as they are and text is ignored, for content that
        // EncodeForFile is not meant to produce. The default lets the other rows leave the field
        // out.
        std::string rawBytes = {};
    };
    const Case cases[] = {
        {"file missing", "", 0},
        {"not XML", "", 0, "no diagram\r\nat all"},
        {"not well-formed", replaced("</TrainsDown>", "</TrainsUp>"), lineOf("</TrainsDown>")},
        {"train without its timetable container", cut("<時刻表要素>", "</時刻表要素>"), lineOf("<列車明細>")},
        {"element empty", replaced("<何分目か>30</何分目か>", "<何分目か />"), lineOf("<何分目か>")},
        {"value that does not parse", replaced("<倍率>150</倍率>", "<倍率>15O</倍率>"), lineOf("<倍率>")},
        {"two entries for one station", replaced(firstEntry, firstEntry + "\r\n" + firstEntry), 0},
        {"two split/merge entries for one train", replaced(firstSplit, firstSplit + "\r\n" + firstSplit), 0},
        {"invalid CP932 bytes", "", 2, "<?xml version=\"1.0\"?>\r\n<Velmarik>\x81\x20</Velmarik>"},
    };
    // Opened once, outside the loop: the cases share this diagram, so a failed open that altered
    // it would show in that case's counts of 3 lines and 2 down trains.
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    // The process ID keeps test processes running side by side from overwriting each other's file.
    const fs::path file = fs::temp_directory_path() / ("velmarik-failing-" + std::to_string(::getpid()) + ".xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes "file missing" true, as neither branch below writes a file for it; otherwise a
        // leftover could be opened instead. Removing a path that does not exist is no error.
        fs::remove(file);
        if (!c.rawBytes.empty()) {
            // Binary mode keeps the CR LF pairs and the odd bytes exactly as given.
            std::ofstream(file, std::ios::binary) << c.rawBytes;
        } else if (!c.text.empty()) {
            std::string bytes, error;
            ASSERT_TRUE(diagramdocument::EncodeForFile(c.text, bytes, error)) << error;
            std::ofstream(file, std::ios::binary) << bytes;
        }
        // Raised again, and the messages cleared, so that both checks below speak for this case
        // alone.
        core.SetModified(true);
        messages.shown.clear();
        EXPECT_FALSE(core.OnOpenFile(file.string()));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.Last().text, "ファイル読み込みに失敗しました\r\nファイル形式が異なっている可能性があります");
        EXPECT_EQ(messages.Last().caption, "エラー");
        EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
        EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
        EXPECT_TRUE(core.Modified());
        EXPECT_EQ(core.GetLineCount(), 3);
        EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 2);
        const DocumentError& e = core.LastDocumentError();
        EXPECT_EQ(e.file, file.string());
        EXPECT_TRUE(e.IsSet());
        if (c.line > 0) {
            EXPECT_EQ(e.line, c.line) << e.Describe();
        }
    }
    fs::remove(file);
}

// The line of the element that fails to read, for the command-line tool.
TEST_F(FacadeDocument, ReadingFailureNamesTheLineOfTheElement) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\r\n<Velmarik>\r\n  <Version>2.5</Version>\r\n"
        "  <DiagramSetting>\r\n    <ダイヤグラム設定>\r\n      <何分目か>30</何分目か>\r\n"
        "      <倍率>百</倍率>\r\n";
    const fs::path file = fs::temp_directory_path() / ("velmarik-line-" + std::to_string(::getpid()) + ".xml");
    std::string bytes, error;
    ASSERT_TRUE(diagramdocument::EncodeForFile(text + "    </ダイヤグラム設定>\r\n  </DiagramSetting>\r\n</Velmarik>\r\n",
                                               bytes, error));
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_FALSE(core.OnOpenFile(file.string()));
    EXPECT_EQ(core.LastDocumentError().line, 7);
    EXPECT_EQ(core.LastDocumentError().value, "百");
    EXPECT_EQ(core.LastDocumentError().Location(), file.string() + ":7");
    // A missing element is placed at its parent.
    ASSERT_TRUE(diagramdocument::EncodeForFile(text.substr(0, text.rfind("      <倍率>")) +
                                                   "    </ダイヤグラム設定>\r\n  </DiagramSetting>\r\n</Velmarik>\r\n",
                                               bytes, error));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(core.OnOpenFile(file.string()));
    EXPECT_EQ(core.LastDocumentError().reason, "element missing");
    EXPECT_EQ(core.LastDocumentError().line, 5);
    fs::remove(file);
}

// The display switches the document does not store stay as they were.
TEST_F(FacadeDocument, OpenKeepsDisplaySwitchesTheDocumentDoesNotHold) {
    // Set before the open, so they survive only if opening leaves alone what it does not read.
    core.dgSetting().SetbSubCarMgmt(true);
    core.dgSetting().SetbSidingDrawing(true);
    core.dgSetting().SetbHourDrawing(true);
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    EXPECT_TRUE(core.dgSetting().bSubCarMgmt());
    EXPECT_TRUE(core.dgSetting().bSidingDrawing());
    EXPECT_TRUE(core.dgSetting().bHourDrawing());
    EXPECT_EQ(core.dgSetting().Scale(), 30);
}

TEST_F(FacadeDocument, OpenOfOlderLayoutSetsVersionOne) {
    // OnOpenFile accepts both layouts, whereas SetXmlDocument on its own refuses the older one, as
    // the last test shows.
    ASSERT_TRUE(core.OnOpenFile(DataPath("old_layout.xml")));
    EXPECT_FLOAT_EQ(core.Version(), 1.0f);
    EXPECT_TRUE(core.GetLineInfo(0)->IsMainLine());
}

TEST_F(FacadeDocument, SaveWritesTheDocumentAndClearsModified) {
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    core.SetModified(true);
    const fs::path out = fs::temp_directory_path() / "velmarik-saved-document.xml";
    ASSERT_TRUE(core.OnSave(out.string())) << core.LastDocumentError().Describe();
    EXPECT_FALSE(core.Modified());
    std::ifstream a(out, std::ios::binary), b(DataPath("rich_v25.xml"), std::ios::binary);
    // Compares byte for byte, so encoding, line breaks and indentation count as well as content.
    // The empty braces stand for the end-of-stream iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    fs::remove(out);
}

TEST_F(FacadeDocument, FailedSaveKeepsModifiedAndTellsWhy) {
    core.SetModified(true);
    // The parent folder does not exist, so the file cannot be created.
    const fs::path out = fs::temp_directory_path() / "velmarik-no-such-folder" / "d.xml";
    EXPECT_FALSE(core.OnSave(out.string()));
    EXPECT_TRUE(core.Modified());
    EXPECT_EQ(core.LastDocumentError().file, out.string());
    EXPECT_TRUE(core.LastDocumentError().IsSet());
}

TEST_F(FacadeDocument, SetXmlDocumentRefusesOlderLayoutUnchanged) {
    pugi::xml_document doc;
    doc.load_string("<Velmarik><Sections><時刻表設定 /></Sections></Velmarik>");
    // A known starting value: a refusal that had already stored a version would show in the next
    // check but one.
    core.SetVersion(0.0f);
    EXPECT_FALSE(core.SetXmlDocument(doc));
    EXPECT_FLOAT_EQ(core.Version(), 0.0f);
    // This call lets the DocumentReadError out to its caller, where OnOpenFile turns a failure
    // into a message and false. The single line counted afterwards is the main line the core
    // started with.
    EXPECT_THROW(core.SetXmlDocumentForOldVersion(doc), DocumentReadError);
    EXPECT_EQ(core.GetLineCount(), 1);
}

}  // namespace
}  // namespace velmarik
