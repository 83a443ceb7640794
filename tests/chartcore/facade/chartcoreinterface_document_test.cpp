#include "chartcore/facade/chartcoreinterface.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>

#include "chartcore/operations/carmanagementlib.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

namespace fs = std::filesystem;
using testing::FakeMessageBox;

std::string DataPath(const std::string& name) { return std::string(VELMARIK_TEST_DATA) + "/" + name; }

class FacadeDocument : public ::testing::Test {
protected:
    void SetUp() override { core.SetPlatform({&messages, nullptr, nullptr}); }
    FakeMessageBox messages;
    ChartCoreInterface core;
};

TEST_F(FacadeDocument, OpenReadsFileClearsModifiedAndRebuildsStationCache) {
    core.SetModified(true);
    ASSERT_TRUE(core.OnOpenFile(DataPath("rich_v25.xml")));
    EXPECT_FALSE(core.Modified());
    EXPECT_FLOAT_EQ(core.Version(), 2.5f);
    EXPECT_EQ(core.GetLineCount(), 3);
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
    std::ofstream(bad) << "<Velmarik><Version>2.5</Version><DiagramSetting /></Velmarik>";
    EXPECT_FALSE(core.OnOpenFile(bad.string()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "ファイル読み込みに失敗しました\r\nファイル形式が異なっている可能性があります");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
    EXPECT_EQ(core.LastDocumentError().file, bad.string());
    EXPECT_NE(core.LastDocumentError().path.find("ダイヤグラム設定"), std::string::npos);
    // Nothing of the half-read document replaced the diagram being edited; Modified is untouched.
    EXPECT_EQ(core.GetLineCount(), 3);
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 2);
    EXPECT_TRUE(core.Modified());
    fs::remove(bad);

    EXPECT_FALSE(core.OnOpenFile(DataPath("no_such_file.xml")));
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(FacadeDocument, OpenOfOlderLayoutSetsVersionOne) {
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
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    fs::remove(out);
}

TEST_F(FacadeDocument, FailedSaveKeepsModifiedAndTellsWhy) {
    core.SetModified(true);
    const fs::path out = fs::temp_directory_path() / "velmarik-no-such-folder" / "d.xml";
    EXPECT_FALSE(core.OnSave(out.string()));
    EXPECT_TRUE(core.Modified());
    EXPECT_EQ(core.LastDocumentError().file, out.string());
    EXPECT_TRUE(core.LastDocumentError().IsSet());
}

TEST_F(FacadeDocument, SetXmlDocumentRefusesOlderLayoutUnchanged) {
    pugi::xml_document doc;
    doc.load_string("<Velmarik><Sections><時刻表設定 /></Sections></Velmarik>");
    core.SetVersion(0.0f);
    EXPECT_FALSE(core.SetXmlDocument(doc));
    EXPECT_FLOAT_EQ(core.Version(), 0.0f);
    EXPECT_THROW(core.SetXmlDocumentForOldVersion(doc), DocumentReadError);
    EXPECT_EQ(core.GetLineCount(), 1);
}

}  // namespace
}  // namespace velmarik
