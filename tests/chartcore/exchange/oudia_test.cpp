// OuDia / OuDiaSecond files: the node text, the import of stations, kinds and trains (with the
// sample line in both formats and a hand-made file with a branch and two timetables), the errors,
// and a round trip of the bundled example through .oud2.
#include <gtest/gtest.h>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/exchange/importedtrains.h"
#include "chartcore/exchange/oudiaexport.h"
#include "chartcore/exchange/oudiafile.h"
#include "chartcore/exchange/oudiaimport.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/textformat.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

const std::string kData = std::string(VELMARIK_TEST_DATA) + "/oudia/";

std::string Serialise(const ChartCoreInterface& core) {
    return diagramdocument::ToText(*core.GetXmlDocument());
}

}  // namespace

TEST(OuDiaFile, ReadsNodesPropertiesAndEscapes) {
    const auto r = oudia::Parse("FileType=OuDia.1.02\r\nRosen.\nRosenmei=A=B\nComment=x\\ny\\\\z\\t\nFlag\nEki.\n.\nEki.\n.\n.\n", "f");
    ASSERT_TRUE(r.ok()) << r.error;
    const oudia::Node* rosen = r.root.Child("Rosen");
    ASSERT_NE(rosen, nullptr);
    EXPECT_EQ(rosen->Get("Rosenmei"), "A=B");
    EXPECT_EQ(rosen->Get("Comment"), "x\ny\\z\\t");  // other backslash pairs stay as they are
    EXPECT_NE(rosen->Find("Flag"), nullptr);
    EXPECT_EQ(rosen->Children("Eki").size(), 2u);
    EXPECT_FALSE(r.cp932);
}

TEST(OuDiaFile, RefusesUnbalancedNodesNamingTheLine) {
    const auto open = oudia::Parse("FileType=OuDia.1.02\nRosen.\nEki.\n.\n", "f.oud");
    EXPECT_EQ(open.error, "f.oud: line 4: the file ends inside the node \"Rosen\" opened on line 2");
    const auto extra = oudia::Parse("FileType=OuDia.1.02\n.\n", "f.oud");
    EXPECT_EQ(extra.error, "f.oud: line 2: \".\" closes no node");
}

TEST(OuDiaFile, WritesWhatItReads) {
    oudia::Node root;
    root.Add("FileType", "OuDiaSecond.1.16");
    oudia::Node& r = root.AddChild("Rosen");
    r.Add("Comment", "a\\b\nc");
    r.AddTrailing("KitenJikoku", "400");
    const std::string text = oudia::WriteUtf8(root);
    EXPECT_EQ(text, "\xEF\xBB\xBF" "FileType=OuDiaSecond.1.16\r\nRosen.\r\nComment=a\\\\b\\nc\r\nKitenJikoku=400\r\n.\r\n");
    const auto back = oudia::Parse(text, "x");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.root.Child("Rosen")->Get("Comment"), "a\\b\nc");

    // The writer drops carriage returns in values, so the reader takes none into one: "西原\r"
    // would come back as "西原" and could meet another station of that name.
    const auto crs = oudia::Parse("FileType=OuDia.1.02\r\r\nRosen.\r\nRosenmei=\xe8\xa5\xbf\r\xe5\x8e\x9f\r\r\n.\r\n", "f");
    ASSERT_TRUE(crs.ok()) << crs.error;
    EXPECT_EQ(crs.root.Get("FileType"), "OuDia.1.02");
    EXPECT_EQ(crs.root.Child("Rosen")->Get("Rosenmei"), "\xe8\xa5\xbf\xe5\x8e\x9f");
}

TEST(OuDiaTime, ReadsDigitAndColonForms) {
    const std::pair<const char*, int> cases[] = {
        {"530", 5 * 3600 + 30 * 60}, {"1205", 12 * 3600 + 5 * 60}, {"005", 5 * 60},
        {"71530", 7 * 3600 + 15 * 60 + 30}, {"7:15", 7 * 3600 + 15 * 60}, {"7:15:30", 7 * 3600 + 15 * 60 + 30},
        {"2405", -1}, {"560", -1}, {"12", -1}, {"1234567", -1}, {"7:", -1}, {"a30", -1}, {"-530", -1},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(ParseOuDiaTime(text), seconds) << text;
}

// The sample line in both formats: the .oud is Shift-JIS with the doubled 0x5C byte of 表町.
TEST(OuDiaImport, SampleLineGivesTheSameDiagramFromBothFormats) {
    for (const char* file : {"small_line.oud", "small_line.oud2"}) {
        SCOPED_TRACE(file);
        ChartCoreInterface core;
        const OuDiaImportResult r = OuDiaImport::ImportFile(kData + file, {}, core);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.diaName, "平日");
        EXPECT_EQ(r.downTrains, 3);
        EXPECT_EQ(r.upTrains, 3);
        ASSERT_EQ(core.GetLineCount(), 1);
        const StationInfo& st = core.GetLineInfoList()[0]->GetStationInfo();
        EXPECT_EQ(st.GetStationNames(), (std::vector<std::string>{"北浜", "中野台", "表町", "南港"}));
        EXPECT_EQ(core.GetLineInfoList()[0]->Name(), "みなと臨海線");
        // 表町 shows arrival and departure; the others one time.
        EXPECT_TRUE(st.GetStationFromName("表町")->Arrival());
        EXPECT_FALSE(st.GetStationFromName("中野台")->Arrival());
        EXPECT_EQ(st.GetStationFromName("北浜")->LnType(), LineType::ThickSolid);
        EXPECT_EQ(core.dgSetting().StartHour(), 4);

        const auto kinds = core.dgSetting().GetTrainTypeSettings();
        ASSERT_EQ(kinds.size(), 3u);
        EXPECT_EQ(kinds[1]->Type(), "快速");
        EXPECT_EQ(kinds[1]->DrwColor(), Color::FromArgb(255, 0, 0x60, 0xC0));  // COLORREF 00C06000 is blue
        EXPECT_EQ(kinds[1]->LnType(), LineType::ThickSolid);
        EXPECT_EQ(kinds[2]->LnType(), LineType::NarrowDot);
        EXPECT_EQ(kinds[2]->StpPsType(), StopPassType::ArrowStopPass);

        const TrainItem* t201 = Train(core, "201");
        ASSERT_NE(t201, nullptr);
        EXPECT_EQ(t201->Name(), "みなと");
        EXPECT_EQ(t201->NameNum(), 1);
        EXPECT_EQ(t201->Type(), 1);
        EXPECT_EQ(Times(*t201, "中野台"), "pass");
        EXPECT_EQ(Times(*t201, "表町"), "stop 7:08:00/7:09:00");
        // Down 193 starts at station 1 and runs past midnight.
        const TrainItem* t193 = Train(core, "193");
        EXPECT_EQ(Times(*t193, "北浜"), "-");
        EXPECT_EQ(Times(*t193, "表町"), "stop 23:56:00/23:57:00");
        EXPECT_EQ(Times(*t193, "南港"), "stop 0:05:00/0:05:00");
        // Up 202 passes 中野台 at a given time; up 回9104 ends at 中野台.
        const TrainItem* t202 = Train(core, "202");
        EXPECT_FALSE(t202->IsDown());
        EXPECT_EQ(Times(*t202, "中野台"), "pass 7:42:00/7:42:00");
        EXPECT_EQ(Times(*t202, "北浜"), "stop 7:46:00/7:46:00");
        const TrainItem* dead = Train(core, "回9104");
        EXPECT_EQ(Times(*dead, "中野台"), "stop 23:48:00/23:48:00");
        EXPECT_EQ(Times(*dead, "北浜"), "-");
        EXPECT_EQ(dead->Type(), 2);
    }
}

TEST(OuDiaImport, SecondsAndManualSpacingOfTheSecondFormat) {
    ChartCoreInterface core;
    ASSERT_TRUE(OuDiaImport::ImportFile(kData + "small_line.oud2", {}, core).ok());
    EXPECT_EQ(Times(*Train(core, "101"), "中野台"), "stop 6:05:30/6:05:30");
    EXPECT_TRUE(core.TSetting().SecondDisplayType());
    // NextEkiDistance=120 diagram seconds at 60 km/h.
    const StationInfo& st = core.GetLineInfoList()[0]->GetStationInfo();
    EXPECT_FLOAT_EQ(st.GetStationFromName("表町")->Distance() - st.GetStationFromName("中野台")->Distance(), 2.0f);
}

// A branch written as a repeated entry, two timetables, a detour, a train after midnight.
TEST(OuDiaImport, BranchLinesJunctionsAndDetours) {
    ChartCoreInterface core;
    const OuDiaImportResult r = OuDiaImport::ImportFile(kData + "branch_line.oud2", {}, core);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.diaNames, (std::vector<std::string>{"平日", "休日"}));
    ASSERT_EQ(core.GetLineCount(), 2);
    const LineInfo& branch = *core.GetLineInfoList()[1];
    EXPECT_EQ(branch.StartStnName(), "中町");
    EXPECT_EQ(branch.EndStnName(), "");
    EXPECT_EQ(branch.GetStationInfo().GetStationNames(), (std::vector<std::string>{"丘上", "森下"}));
    // Spacing: the fastest run (3 minutes 東台-中町 by train 3), 5 minutes onto the branch,
    // NextEkiDistance 300 s from 丘上.
    EXPECT_FLOAT_EQ(core.GetLineInfoList()[0]->GetStationInfo().GetStationFromName("中町")->Distance(), 3.0f);
    EXPECT_FLOAT_EQ(branch.GetStationInfo().GetStationFromName("丘上")->Distance(), 5.0f);
    EXPECT_FLOAT_EQ(branch.GetStationInfo().GetStationFromName("森下")->Distance(), 10.0f);

    // Train 3 runs onto the branch: 中町 appears twice in the file, once as the junction.
    const TrainItem* t3 = Train(core, "3");
    EXPECT_EQ(Times(*t3, "中町"), "stop 7:03:00/7:04:00");
    EXPECT_EQ(Times(*t3, "西原"), "-");
    EXPECT_EQ(Times(*t3, "森下"), "stop 7:14:30/7:14:30");
    EXPECT_FALSE(t3->ToOther_Middle());
    // Train 5 does not run 西原 and comes back: a detour.
    EXPECT_TRUE(Train(core, "5")->ToOther_Middle());
    // Train 7 stops at 西原 across midnight (a negative stop time); its kind 9 is clamped.
    const TrainItem* t7 = Train(core, "7");
    EXPECT_EQ(Times(*t7, "西原"), "stop 23:59:00/0:01:00");
    EXPECT_EQ(t7->GetStopTimeSpan("西原"), TimeSpan(0, 2, 0) - TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(t7->Type(), 1);
    EXPECT_EQ(Times(*t7, "中町"), "pass 23:54:00/23:54:00");
    // Up train 4 comes off the branch to the main line's origin.
    const TrainItem* t4 = Train(core, "4");
    EXPECT_EQ(Times(*t4, "中町"), "stop 7:30:00/7:31:00");
    EXPECT_EQ(Times(*t4, "東台"), "stop 7:35:00/7:35:00");
    EXPECT_FALSE(t4->ToOther_Middle());
    EXPECT_EQ(r.downTrains, 4);  // the empty column is skipped

    OuDiaImportOptions holiday;
    holiday.dia = "休日";
    ChartCoreInterface other;
    const OuDiaImportResult h = OuDiaImport::ImportFile(kData + "branch_line.oud2", holiday, other);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.downTrains, 1);
    EXPECT_NE(Train(other, "101"), nullptr);
}

TEST(OuDiaImport, FailuresLeaveTheDiagramAsItWas) {
    ChartCoreInterface core;
    ASSERT_TRUE(OuDiaImport::ImportFile(kData + "small_line.oud2", {}, core).ok());
    const auto before = Serialise(core);
    const std::pair<const char*, const char*> cases[] = {
        {"FileType=Other\n", "x.oud: not an OuDia or OuDiaSecond file (FileType \"Other\")"},
        {"FileType=OuDia.1.02\nRosen.\nEki.\nEkimei=A\n.\n.\n", "x.oud: line 2: the line has 1 station(s); at least 2 are needed"},
        {"FileType=OuDia.1.02\nRosen.\nEki.\nEkimei=A\n.\nEki.\nEkimei=B\n.\nDia.\nDiaName=x\nKudari.\n.\nNobori.\n.\n.\n.\n",
         "x.oud: line 2: the line has no train kind (Ressyasyubetsu)"},
        {"FileType=OuDia.1.02\nRosen.\nEki.\n", "x.oud: line 3: the file ends inside the node \"Eki\" opened on line 3"},
        // Two entries of one station: no line to hang anything from.
        {"FileType=OuDia.1.02\nRosen.\nEki.\nEkimei=A\n.\nEki.\nEkimei=A\n.\nRessyasyubetsu.\nSyubetsumei=K\n.\n"
         "Dia.\nDiaName=x\nKudari.\n.\nNobori.\n.\n.\n.\n",
         "x.oud: line 2: the main line has 1 station(s) of its own; at least 2 are needed"},
    };
    for (const auto& [text, error] : cases) {
        const OuDiaImportResult r = OuDiaImport::ImportBytes(text, "x.oud", {}, core);
        EXPECT_EQ(r.error, error);
    }
    OuDiaImportOptions missing;
    missing.dia = "土曜";
    EXPECT_EQ(OuDiaImport::ImportFile(kData + "branch_line.oud2", missing, core).error,
              kData + "branch_line.oud2: no timetable named \"土曜\" (the file has: 平日, 休日)");
    EXPECT_FALSE(OuDiaImport::ImportFile(kData + "does_not_exist.oud", {}, core).ok());
    EXPECT_EQ(Serialise(core), before);
}

// The bundled example out to .oud2 and back: the same stations, kinds and times.
TEST(OuDiaExport, RoundTripKeepsStationsKindsAndTimes) {
    ChartCoreInterface core;
    ASSERT_TRUE(core.OnOpenFile(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
    const OuDiaExportResult out = OuDiaExport::Export(core);
    ASSERT_TRUE(out.ok()) << out.error;
    ChartCoreInterface back;
    const OuDiaImportResult in = OuDiaImport::ImportBytes(out.text, "x.oud2", {}, back);
    ASSERT_TRUE(in.ok()) << in.error;

    ASSERT_EQ(back.GetLineCount(), core.GetLineCount());
    for (int l = 0; l < core.GetLineCount(); ++l) {
        const LineInfo& a = *core.GetLineInfoList()[static_cast<std::size_t>(l)];
        const LineInfo& b = *back.GetLineInfoList()[static_cast<std::size_t>(l)];
        EXPECT_EQ(a.StartStnName(), b.StartStnName());
        EXPECT_EQ(a.EndStnName(), b.EndStnName());
        ASSERT_EQ(a.GetStationInfo().GetStationNames(), b.GetStationInfo().GetStationNames());
        for (int i = 0; i < a.GetStationInfo().GetStationCount(); ++i) {
            const StationItem& sa = *a.GetStationInfo().GetStation(i);
            const StationItem& sb = *b.GetStationInfo().GetStation(i);
            EXPECT_EQ(sa.Arrival() && sa.Departure(), sb.Arrival() && sb.Departure()) << sa.Name();
            EXPECT_NEAR(sa.Distance() - a.GetStationInfo().GetStation(0)->Distance(),
                        sb.Distance() - b.GetStationInfo().GetStation(0)->Distance(), 0.05)
                << sa.Name();
        }
    }
    const auto ka = core.dgSetting().GetTrainTypeSettings(), kb = back.dgSetting().GetTrainTypeSettings();
    ASSERT_EQ(ka.size(), kb.size());
    for (std::size_t k = 0; k < ka.size(); ++k) EXPECT_EQ(*ka[k], *kb[k]);

    int compared = 0;
    for (bool down : {true, false}) {
        const auto& ta = core.GetTrainInfo().GetTrains(down);
        const auto& tb = back.GetTrainInfo().GetTrains(down);
        ASSERT_EQ(ta.size(), tb.size());
        for (std::size_t i = 0; i < ta.size(); ++i) {
            EXPECT_EQ(ta[i]->ID(), tb[i]->ID());
            EXPECT_EQ(ta[i]->Type(), tb[i]->Type());
            EXPECT_EQ(ta[i]->GetCombinedTrainName(), tb[i]->GetCombinedTrainName());
            EXPECT_EQ(ta[i]->GetTimetableCount(), tb[i]->GetTimetableCount()) << ta[i]->ID();
            for (const auto& [stn, item] : ta[i]->GetTimetables()) {
                ++compared;
                std::string expected = Times(*ta[i], stn);
                if (item.IsOperationalStop()) expected.replace(0, 2, "stop");
                EXPECT_EQ(expected, Times(*tb[i], stn)) << ta[i]->ID() << " at " << stn;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

// Lines joining two main-line stations with none of their own, kinds without a name and empty
// trains come back too.
TEST(OuDiaExport, RoundTripKeepsJoiningLinesAndEmptyTrains) {
    ChartCoreInterface core;
    ASSERT_TRUE(core.OnOpenFile(std::string(VELMARIK_TEST_DATA) + "/rich_v25.xml"));
    const OuDiaExportResult out = OuDiaExport::Export(core);
    ASSERT_TRUE(out.ok());
    ChartCoreInterface back;
    ASSERT_TRUE(OuDiaImport::ImportBytes(out.text, "x.oud2", {}, back).ok());
    ASSERT_EQ(back.GetLineCount(), core.GetLineCount());
    for (int l = 1; l < core.GetLineCount(); ++l) {
        EXPECT_EQ(back.GetLineInfo(l)->StartStnName(), core.GetLineInfo(l)->StartStnName());
        EXPECT_EQ(back.GetLineInfo(l)->EndStnName(), core.GetLineInfo(l)->EndStnName());
    }
    for (bool down : {true, false})
        EXPECT_EQ(back.GetTrainInfo().GetTrainCount(down), core.GetTrainInfo().GetTrainCount(down));
    EXPECT_EQ(back.dgSetting().GetTrainTypeSettings().size(), core.dgSetting().GetTrainTypeSettings().size());
}
