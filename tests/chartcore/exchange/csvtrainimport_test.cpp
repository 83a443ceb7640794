#include "chartcore/exchange/csvtrainimport.h"

#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/exchange/traincount.h"
#include "support/fakes.h"
#include "tests/chartcore/facade/facadefixture.h"

using namespace velmarik;
using velmarik::testing::FakeMessageBox;

namespace {

// A main line A - B - C, B showing arrival and departure.
class CsvImportTest : public ::testing::Test {
protected:
    // A new core already has a line at index 0, so only stations are added. UpdateAllValues comes
    // after the last of them because it works from the line list they were just put into.
    void SetUp() override {
        auto& st = core.GetLineInfoList()[0]->GetStationInfo();
        st.AddStation(StationItem("A", 0.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
        st.AddStation(StationItem("B", 4.0f, true, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
        st.AddStation(StationItem("C", 9.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
        core.GetTmpStationInfoMgmt().UpdateAllValues(core.GetLineInfoList());
    }
    // Each call makes a new importer, so log and ids describe that call alone, and they are copied
    // out on failure too. The core lives on between calls, so trains pile up within a test unless
    // they are cleared.
    bool Import(const std::vector<std::string>& lines) {
        CsvTrainImport import(core, true, messages);
        const bool ok = import.ExecuteCSVImport(lines);
        log = import.GetLog();
        ids = import.GetAddedTrainIDs();
        return ok;
    }
    // Compares whole entries, leading blanks included, and says nothing about where in the log the
    // line stands.
    bool LogHas(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    ChartCoreInterface core;
    FakeMessageBox messages;
    std::vector<std::string> log;
    std::vector<std::string> ids;
};

}  // namespace

TEST_F(CsvImportTest, ImportsKindsNumbersNamesAndTimes) {
    // The row with an empty first column goes on with station B: 6:05 in the row marked 着 is the
    // arrival, 6:07 in the next the departure. レ marks a pass, and the empty field below it leaves
    // that pass in place.
    ASSERT_TRUE(Import({
        ",,普通,特急",
        ",,101M,1D",
        ",,,あずさ",
        ",,,3",
        "A,,600,610",
        "B,着,6:05,レ",
        ",,6:07,",
        "C,,612,620",
    }));
    const TrainInfo& trains = core.GetTrainInfo();
    ASSERT_EQ(trains.GetTrainCount(true), 2);
    const TrainItem* local = trains.GetTrain(true, 0);
    const TrainItem* ltd = trains.GetTrain(true, 1);
    EXPECT_EQ(local->ID(), "101M");
    EXPECT_EQ(local->Type(), 0);
    // Type() is a position in the diagram's list of kinds, so 普通 gives 0 and 特急 gives 2.
    EXPECT_EQ(ltd->Type(), 2);
    EXPECT_EQ(ltd->GetCombinedTrainName(), "あずさ3号");
    // An arrival line then a departure line at B: arrival 6:05 and a two-minute stop.
    EXPECT_EQ(local->GetTime(true, "B"), DateTime::OnReferenceDay(6, 7, 0));
    // The flag picks the end of the stop: true reads the departure, 6:07, and false the arrival,
    // 6:05.
    EXPECT_EQ(local->GetTime(false, "B"), DateTime::OnReferenceDay(6, 5, 0));
    EXPECT_TRUE(ltd->IsPassage("B"));
    EXPECT_TRUE(ltd->GetTime("B").IsEmpty());
    EXPECT_EQ(ltd->GetTime("C"), DateTime::OnReferenceDay(6, 20, 0));
    EXPECT_EQ(ids, (std::vector<std::string>{"101M", "1D"}));
    EXPECT_TRUE(LogHas("    列車番号:1D   列車名:あずさ3号"));
    EXPECT_EQ(log.back(), "時刻情報の追加が終了しました");
}

TEST_F(CsvImportTest, TimeFieldForms) {
    struct Case {
        std::string field;
        bool accepted;
        DateTime time;
    };
    // Bare digits are split from the right: 930 is 9 and 30, a lone 5 is five minutes past
    // midnight, and 93015 has seconds as its last pair. Seven digits, or four parts, are too many.
    const Case cases[] = {
        {"930", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"9:30", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"9-30", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"09:30:00", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"5", true, DateTime::OnReferenceDay(0, 5, 0)},
        {"93015", true, DateTime::OnReferenceDay(9, 30, 15)},
        {"24:00", false, DateTime()},
        {"1234567", false, DateTime()},
        {"9:30:00:00", false, DateTime()},
        {"abc", false, DateTime()},
        // Blanks around a field do not change its meaning; a field of blanks is no time.
        {"  930", true, DateTime::OnReferenceDay(9, 30, 0)},
        {" 930", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"930 ", true, DateTime::OnReferenceDay(9, 30, 0)},
        {" 9:30 ", true, DateTime::OnReferenceDay(9, 30, 0)},
        {"\t 5", true, DateTime::OnReferenceDay(0, 5, 0)},
        {"   ", true, DateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Every case uses train number 1. Without clearing, the second case would meet an existing
        // number and the importer would ask for confirmation.
        core.GetTrainInfo().ClearAllInfo();
        const bool ok = Import({",,普通", ",,1", ",,", ",,", "A,," + c.field});
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted) {
            // This holds for the field of blanks too: the train is still made, and its time at A
            // equals a default DateTime.
            EXPECT_EQ(core.GetTrainInfo().GetTrain(true, 0)->GetTime("A"), c.time);
        } else {
            EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 0);
            EXPECT_TRUE(LogHas("3列目：" + c.field + "は時刻ではありません"));
        }
    }
    core.GetTrainInfo().ClearAllInfo();
    // A colon and a hyphen each work alone as separators, but mixing them in one field is refused
    // with a message of its own.
    EXPECT_FALSE(Import({",,普通", ",,1", ",,", ",,", "A,,9:30-1"}));
    EXPECT_TRUE(LogHas("3列目：9:30-1は：および－の両方を含んでいます"));
    // A sign is no part of a time; the refusal names the line and the column.
    for (const std::string field : {"+930", " +930", "9:+30", "+9:30", "-930"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(Import({",,普通,普通", ",,1,2", ",,", ",,", "A,,600,601", "B,,605," + field}));
        // The field is quoted as it came, so the leading blank of " +930" must appear in the
        // message.
        EXPECT_TRUE(LogHas("6行目4列目：" + field + "は時刻ではありません（符号は付けられません）"));
        EXPECT_EQ(log.back(), "6行目4列目で取り込みを中止しました（ダイヤグラムは変更されていません）");
        EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 0);
    }
}

TEST_F(CsvImportTest, StopsLeaveTheDiagramUnchanged) {
    EXPECT_FALSE(Import({",,普通", ",,1", ",,", ",,"}));
    EXPECT_EQ(log, (std::vector<std::string>{"時刻情報がありません",
                                             "5行目で取り込みを中止しました（ダイヤグラムは変更されていません）"}));

    EXPECT_FALSE(Import({",,普通,普通", ",,7,7", ",,", ",,", "A,,600,601"}));
    EXPECT_TRUE(LogHas("列車番号7はCSVファイル内で重複しています"));

    // An empty line between two time rows stops the import, whereas empty lines after the last row
    // are accepted.
    EXPECT_FALSE(Import({",,普通", ",,8", ",,", ",,", "A,,600", "", "C,,610"}));
    EXPECT_TRUE(LogHas("6行目：時刻情報の指定がありません"));
    EXPECT_EQ(ids, (std::vector<std::string>{"8"}));  // read before the stop
    // An id in the list is therefore no sign of an added train: 8 is listed, yet the diagram is
    // empty. The list has to be read together with the result of the import.
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 0);

    // An unknown kind falls back to the first kind.
    EXPECT_TRUE(Import({",,快速", ",,9", ",,", ",,x", "A,,600"}));
    EXPECT_TRUE(LogHas("3列目：列車種別の指定に誤りがあります"));
    EXPECT_TRUE(LogHas("普通列車として設定します"));
    EXPECT_TRUE(LogHas("3列目：列車号番号の指定に誤りがあります"));
    EXPECT_EQ(core.GetTrainInfo().GetTrain(true, 0)->Type(), 0);
}

TEST_F(CsvImportTest, ExistingNumberIsTakenOverOnlyWhenConfirmed) {
    ASSERT_TRUE(Import({",,普通", ",,5", ",,", ",,", "A,,600", "B,,605"}));
    // Declined: nothing changes.
    messages.Answer(DialogResult::No);
    EXPECT_FALSE(Import({",,普通", ",,5", ",,", ",,", "C,,615"}));
    // One message in all: the first import, into an empty diagram, asked nothing.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().caption, "確認");
    EXPECT_EQ(messages.Last().text,
              "時刻表上にすでに存在する列車番号5が指定されています\r\n"
              "このまま続けると、時刻情報が破壊される恐れがあります。続けますか?");
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 1);
    // Confirmed: the old train is replaced by one holding its times and the new ones.
    messages.Answer(DialogResult::Yes);
    EXPECT_TRUE(Import({",,普通", ",,5", ",,", ",,", "C,,615"}));
    ASSERT_EQ(core.GetTrainInfo().GetTrainCount(true), 1);
    const TrainItem* t = core.GetTrainInfo().GetTrain(true, 0);
    // A at 6:00 and B at 6:05 come from the old train and C at 6:15 from the new row, which makes
    // three entries under one number.
    EXPECT_EQ(t->GetTimetableCount(), 3);
    EXPECT_TRUE(LogHas("列車番号5は時刻表上に存在します"));
}

TEST_F(CsvImportTest, UnknownStationIsWarnedAndKept) {
    // X is not on the line, but this is a warning and no stop: the import succeeds and the train
    // keeps its entry for X.
    EXPECT_TRUE(Import({",,普通", ",,1", ",,", ",,", "X,,600"}));
    EXPECT_TRUE(LogHas("5行目：X駅は存在しません"));
    EXPECT_TRUE(core.GetTrainInfo().GetTrain(true, 0)->FindThisTimeTableItem("X"));
}

TEST_F(CsvImportTest, TrailingCommasAndSurplusFields) {
    // A trailing comma on every line, and blank lines at the end: one train, imported.
    ASSERT_TRUE(Import({",,普通,", ",,11,", ",,,", ",,,", "A,,600,", "B,,605,", "", ""})) << log.back();
    // The trailing commas open a fourth column with neither a kind nor a number, and such a column
    // makes no train.
    ASSERT_EQ(core.GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(core.GetTrainInfo().GetTrain(true, 0)->GetTime("B"), DateTime::OnReferenceDay(6, 5, 0));

    // Empty surplus fields on a time line are what a trailing comma leaves there alone.
    core.GetTrainInfo().ClearAllInfo();
    // The last row ends in a field holding one blank, which counts as empty just as the bare
    // commas do.
    EXPECT_TRUE(Import({",,普通", ",,12", ",,", ",,", "A,,600,,,", "B,,605, "})) << log.back();

    // A column that is empty in line 1 but holds a number in line 2 is a train (of the first kind).
    core.GetTrainInfo().ClearAllInfo();
    EXPECT_TRUE(Import({",,普通,", ",,13,14", ",,", ",,", "A,,600,610"})) << log.back();
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 2);
    EXPECT_TRUE(LogHas("4列目：列車種別の指定に誤りがあります"));
}

TEST_F(CsvImportTest, EveryStopSaysWhyAndWhere) {
    struct Case {
        std::vector<std::string> lines;
        std::string reason;
        // Both count from 1. A column of 0 means that the line as a whole is at fault and no
        // single field can be named.
        int line, column;
    };
    const Case cases[] = {
        {{",,普通", ",,1", ",,", ",,"}, "時刻情報がありません", 5, 0},
        {{",", ",1", ",,", ",,", "A,,600"}, "列車種別の指定がありません", 1, 0},
        {{",,普通,普通", ",,1", ",,", ",,", "A,,600"}, "列車番号の指定列が足りません", 2, 4},
        {{",,普通,普通", ",,1,", ",,", ",,", "A,,600,601"}, "列車番号が空白です", 2, 4},
        {{",,普通", ",,1", ",,", ",,", "A,,600,601"}, "5行目：4列目：601に当たる列車がありません（列車は3～3列目です）", 5, 4},
        {{",,普通", ",,1", ",,", ",,", "A,,600", "B,,6:6:6:6"}, "3列目：6:6:6:6は時刻ではありません", 6, 3},
        {{",,普通", ",,1", ",,", ",,", "X,,600", ",,601"}, "Xは駅名ではありません", 6, 3},
        {{",,普通", ",,1", ",,", ",,", "A,,600", "", "B,,610"}, "6行目：時刻情報の指定がありません", 6, 0},
    };
    // The core is shared by all cases; the count of 0 at the end of each round also gives the next
    // one an empty diagram.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CsvTrainImport import(core, true, messages);
        EXPECT_FALSE(import.ExecuteCSVImport(c.lines));
        EXPECT_EQ(import.GetStopReason(), c.reason);
        EXPECT_EQ(import.GetStopLine(), c.line);
        EXPECT_EQ(import.GetStopColumn(), c.column);
        const auto& l = import.GetLog();
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[l.size() - 2], c.reason);
        // Column 0 drops the second part: 5 and 0 give 5行目, while 6 and 3 give 6行目3列目.
        const std::string where = std::to_string(c.line) + "行目" + (c.column ? std::to_string(c.column) + "列目" : "");
        EXPECT_EQ(l.back(), where + "で取り込みを中止しました（ダイヤグラムは変更されていません）");
        EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), 0);
    }
}

// The real-world files, on the stations and kinds of the bundled example.
class CsvImportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(core.OnOpenFile(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
        // The example may bring trains of its own, so the tests compare with this count and not
        // with zero.
        downBefore = core.GetTrainInfo().GetTrainCount(true);
    }
    static std::string Data(const std::string& name) { return std::string(VELMARIK_TEST_DATA) + "/" + name; }
    velmarik::testing::FacadeHarness h;
    // Refers into h, so h has to stay declared above it: members are initialised in the order of
    // their declaration.
    ChartCoreInterface& core = h.core;
    FakeMessageBox messages;
    int downBefore = 0;
};

TEST_F(CsvImportFileTest, ShiftJisExportWithTrailingCommasAndSeconds) {
    CsvTrainImport import(core, true, messages);
    // Given a path, the importer reads the file itself. The Japanese names checked below match
    // only if the file's bytes were decoded rightly.
    ASSERT_TRUE(import.ExecuteCSVImport(Data("csv_sjis_trailing_commas.csv"))) << import.GetLog().back();
    EXPECT_EQ(import.GetAddedTrainIDs(), (std::vector<std::string>{"9001M", "9003M"}));
    const TrainInfo& trains = core.GetTrainInfo();
    ASSERT_EQ(trains.GetTrainCount(true), downBefore + 2);
    const TrainItem* local = trains.FindTrain("9001M");
    const TrainItem* express = trains.FindTrain("9003M");
    ASSERT_TRUE(local && express);
    EXPECT_EQ(express->Type(), 1);
    EXPECT_EQ(express->GetCombinedTrainName(), "はやせ5号");
    // The stop lasts half a minute, 6:05:30 to 6:06:00, so a reader that dropped the seconds would
    // fail here.
    EXPECT_EQ(local->GetTime(false, "宮谷"), DateTime::OnReferenceDay(6, 5, 30));
    EXPECT_EQ(local->GetTime(true, "宮谷"), DateTime::OnReferenceDay(6, 6, 0));
    EXPECT_TRUE(express->IsPassage("宮谷"));
    EXPECT_EQ(express->GetTime("原北"), DateTime::OnReferenceDay(6, 18, 15));
}

TEST_F(CsvImportFileTest, MissingAndUtf8FilesSayWhyAndChangeNothing) {
    CsvTrainImport missing(core, true, messages);
    EXPECT_FALSE(missing.ExecuteCSVImport(Data("no_such_file.csv")));
    EXPECT_EQ(missing.GetStopReason(), "ファイルが存在しません：" + Data("no_such_file.csv"));

    CsvTrainImport utf8(core, true, messages);
    EXPECT_FALSE(utf8.ExecuteCSVImport(Data("csv_utf8.csv")));
    EXPECT_NE(utf8.GetStopReason().find("UTF-8で保存されたファイルです"), std::string::npos) << utf8.GetStopReason();
    // Checked once for both refusals, the missing file and the UTF-8 one.
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(true), downBefore);
}

TEST_F(CsvImportFileTest, CountRightAfterImportSeesTheImportedTrains) {
    // The facade runs the import as the dialog does and gives the new trains their derived stations.
    h.files.answers.push_back(Data("csv_sjis_trailing_commas.csv"));
    // Stands in for the dialog: it runs the importer on the core it is handed and passes the ids
    // back in the outcome, from which OnCSVImport gives its result.
    h.dialogs.csvImport = [this](ChartCoreInterface& c) {
        CsvTrainImport import(c, true, messages);
        const bool imported = import.ExecuteCSVImport(Data("csv_sjis_trailing_commas.csv"));
        return CsvImportOutcome{DialogResult::OK, imported, import.GetAddedTrainIDs()};
    };
    ASSERT_EQ(core.OnCSVImport(true), (std::vector<std::string>{"9001M", "9003M"}));

    const std::vector<std::string>& names = *core.GetStationNamesForThisLineID(0);
    // Count takes a station by its position in the line, so the two positions are looked up by
    // name.
    const int nakaoka = static_cast<int>(std::find(names.begin(), names.end(), "中岡") - names.begin());
    const int harakita = static_cast<int>(std::find(names.begin(), names.end(), "原北") - names.begin());
    // Keeps only the rows whose train id starts with 900, so other trains counted at the station
    // cannot disturb the comparison.
    auto rowsOf = [&](int station) {
        std::vector<std::pair<std::string, BeginEndType>> found;
        for (const TrainCountRow& row : TrainCount(core).Count(0, station))
            if (row.trainID.rfind("900", 0) == 0) found.push_back({row.trainID, row.type});
        return found;
    };
    using P = std::pair<std::string, BeginEndType>;
    // Both trains begin at 中岡 and end at 原北. The row types show this only if the first and last
    // stations were worked out as part of the import call.
    EXPECT_EQ(rowsOf(nakaoka), (std::vector<P>{{"9001M", BeginEndType::Begin}, {"9003M", BeginEndType::Begin}}));
    EXPECT_EQ(rowsOf(harakita), (std::vector<P>{{"9001M", BeginEndType::End}, {"9003M", BeginEndType::End}}));
}
