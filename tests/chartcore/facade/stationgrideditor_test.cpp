// The station grid's rules on a working copy: rows and junction rows, cell edits and
// validation, adding, deleting, sorting, bulk edit, CSV import and the check on OK.
#include "chartcore/facade/stationgrideditor.h"
#include "chartcore/operations/automatictraininfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chartcore/model/traininfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "tests/chartcore/facade/facadefixture.h"

namespace velmarik {
namespace {

using testing::AddStations;

// A main line A(0) B(5) C(10) and a branch X(2) Y(4) from B to C, junction distances 1 and 6.
struct StationGridTest : ::testing::Test {
    // The branch joins the main line by name only: B and C sit in its junction fields, not in its
    // station list. Its grid therefore has two more rows than the line has stations.
    StationGridTest() {
        lines.push_back(std::make_unique<LineInfo>());
        lines[0]->SetName("本線");
        lines[0]->SetIsMainLine(true);
        // B alone shows arrivals; A and C take the StationDef defaults, which show departures
        // only.
        AddStations(*lines[0], {{"A", 0}, {"B", 5, true, true}, {"C", 10}});
        lines.push_back(std::make_unique<LineInfo>());
        lines[1]->SetName("支線");
        lines[1]->SetStartStnName("B");
        lines[1]->SetStartDis(1);
        lines[1]->SetEndStnName("C");
        lines[1]->SetEndDis(6);
        AddStations(*lines[1], {{"X", 2}, {"Y", 4}});
    }
    // Reads the model and not the grid, so junction rows never appear in the result. The id picks
    // the line regardless of the page the editor shows.
    std::vector<std::string> Names(int id) { return lines[static_cast<std::size_t>(id)]->GetStationInfo().GetStationNames(); }

    LineList lines;
    // Must follow lines, since members are built in declaration order. The editor starts over a
    // list that is still empty and is filled by the constructor body, so whatever it knows of the
    // stations has to be read later.
    StationGridEditor editor{lines};
};

TEST_F(StationGridTest, BranchRowsAreFramedByTheJunctionRows) {
    editor.SetCurPageID(1);
    const auto rows = editor.GetRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].kind, StationGridRow::Kind::StartJunction);
    // The distance 1 is the branch's own start distance, not B's 5 on the main line.
    EXPECT_EQ(rows[0].cells, (std::array<std::string, 8>{"0", "B", "1", "", "", "", "", ""}));
    // The first cell is the grid row, counted from 0 with the junction row included, so the
    // branch's first station has number 1.
    EXPECT_EQ(rows[1].cells, (std::array<std::string, 8>{"1", "X", "2", "非表示", "表示", "細い実線", "一般駅", ""}));
    EXPECT_EQ(rows[3].kind, StationGridRow::Kind::EndJunction);
    EXPECT_EQ(rows[3].cells[StationGridEditor::StnDistance], "6");
    EXPECT_EQ(editor.OwnStationIndex(0), -1);
    EXPECT_EQ(editor.OwnStationIndex(2), 1);
    // Subtracting the start junction row from 3 would give 2, one past the last station, so the
    // end junction needs its own check.
    EXPECT_EQ(editor.OwnStationIndex(3), -1);

    editor.SetCurPageID(0);
    EXPECT_EQ(editor.GetRows()[1].cells[StationGridEditor::Arrival], "表示");
    // The main line has no start junction row, so grid row and station index are equal here,
    // whereas on the branch they differ by one.
    EXPECT_EQ(editor.OwnStationIndex(1), 1);
}

TEST_F(StationGridTest, CellEditsChangeTheStationOrTheJunctionDistance) {
    editor.SetCurPageID(1);
    editor.ModifyThisCellValue(0, StationGridEditor::StnDistance, "1.5");
    editor.ModifyThisCellValue(0, StationGridEditor::StnName, "Z");  // junction name: read-only
    editor.ModifyThisCellValue(3, StationGridEditor::StnDistance, "x");  // not a number: kept
    editor.ModifyThisCellValue(1, StationGridEditor::StnName, "X2");
    editor.ModifyThisCellValue(1, StationGridEditor::Arrival, "表示");
    editor.ModifyThisCellValue(1, StationGridEditor::LineTypeColumn, "太い実線");
    editor.ModifyThisCellValue(1, StationGridEditor::StationTypeColumn, "信号場");
    // An unknown label is not ignored like an unreadable distance: the line type becomes NoLine
    // instead of staying NarrowSolid.
    editor.ModifyThisCellValue(2, StationGridEditor::LineTypeColumn, "no such label");
    EXPECT_FLOAT_EQ(lines[1]->StartDis(), 1.5f);
    EXPECT_EQ(lines[1]->StartStnName(), "B");
    EXPECT_FLOAT_EQ(lines[1]->EndDis(), 6.0f);
    const StationItem* x = lines[1]->GetStationInfo().GetStationFromName("X2");
    ASSERT_NE(x, nullptr);
    // The old name must no longer be found, or the rename would have left a second record. The
    // unchanged distance of 2 shows that the other fields stay with the station.
    EXPECT_EQ(lines[1]->GetStationInfo().GetStationFromName("X"), nullptr);
    EXPECT_FLOAT_EQ(x->Distance(), 2.0f);
    EXPECT_TRUE(x->Arrival());
    EXPECT_EQ(x->LnType(), LineType::ThickSolid);
    EXPECT_EQ(x->StnType(), StationType::SignalStationType);
    EXPECT_EQ(lines[1]->GetStationInfo().GetStation(1)->LnType(), LineType::NoLine);
}

TEST_F(StationGridTest, ValidationNamesDuplicatesAndBadDistances) {
    editor.SetCurPageID(1);
    // A belongs to the main line, yet it is refused on the branch, because names must be unique
    // across all lines.
    EXPECT_EQ(editor.ValidateCell(1, StationGridEditor::StnName, "A"), kStationNameInUseMessage);
    EXPECT_EQ(editor.ValidateCell(1, StationGridEditor::StnName, "X"), std::nullopt);  // its own name
    EXPECT_EQ(editor.ValidateCell(1, StationGridEditor::StnName, "N"), std::nullopt);
    // The text is a digit followed by the letter O. A parser that stopped at the first bad
    // character would accept it as 1, so the whole text has to be a number.
    EXPECT_EQ(editor.ValidateCell(1, StationGridEditor::StnDistance, "1O"), kStationDistanceMessage);
    EXPECT_EQ(editor.ValidateCell(1, StationGridEditor::StnDistance, " 12.5 "), std::nullopt);
}

TEST_F(StationGridTest, RenamingToANameOfTheSameLineKeepsBothStations) {
    // The line holds each name once: taking Y's name would lose Y's record.
    editor.SetCurPageID(1);
    editor.ModifyThisCellValue(1, StationGridEditor::StnName, "Y");
    EXPECT_EQ(Names(1), (std::vector<std::string>{"X", "Y"}));
    EXPECT_NE(lines[1]->GetStationInfo().GetStationFromName("X"), nullptr);
    // A name of another line is taken; the OK check reports it.
    editor.ModifyThisCellValue(1, StationGridEditor::StnName, "A");
    EXPECT_EQ(Names(1), (std::vector<std::string>{"A", "Y"}));
    // ModifyThisCellValue refuses only names of the shown line, while this check covers all lines,
    // so it catches a clash that a cell edit let through.
    EXPECT_EQ(editor.CheckForOK(), std::string(kDuplicateStationPrefix) + "A");
}

TEST_F(StationGridTest, RenamesAreTrackedFromTheNameOnOpeningAndTakeTheJunctionsAlong) {
    using Col = StationGridEditor::Column;
    editor.ModifyThisCellValue(1, Col::StnName, "T");  // B -> T -> B2: one rename B -> B2
    editor.ModifyThisCellValue(1, Col::StnName, "B2");
    editor.ModifyThisCellValue(0, Col::StnName, "A2");  // A and C exchange names through a third
    editor.ModifyThisCellValue(0, Col::StnName, "tmp");
    // Row 2 can take A only because row 0 has given it up; renaming A straight to C would have
    // been refused while C was still there. The branch's end junction follows this step from C to
    // A and is left alone by the next one.
    editor.ModifyThisCellValue(2, Col::StnName, "A");
    editor.ModifyThisCellValue(0, Col::StnName, "C");
    EXPECT_EQ(lines[1]->StartStnName(), "B2");  // the branch joins the renamed station
    EXPECT_EQ(lines[1]->EndStnName(), "A");
    editor.SetCurPageID(1);
    editor.ModifyThisCellValue(1, Col::StnName, "X2");
    editor.ModifyThisCellValue(2, Col::StnName, "Y2");
    editor.ModifyThisCellValue(2, Col::StnName, "Y");  // back to its own name: no rename
    // Pairs run from the opening name to the current one, so the steps T, A2 and tmp leave no
    // trace.
    EXPECT_EQ(editor.GetStationRenames(),
              (StationRenames{{"A", "C"}, {"B", "B2"}, {"C", "A"}, {"X", "X2"}}));
    editor.DeleteRows({1});  // X2 goes: its times go with it
    EXPECT_EQ(editor.GetStationRenames(), (StationRenames{{"A", "C"}, {"B", "B2"}, {"C", "A"}}));
}

TEST(StationRenamesOnTrains, TimesAndSplitStationsMoveAllAtOnceKeepingTheirOrder) {
    TrainInfo trains;
    auto train = std::make_unique<TrainItem>();
    train->SetID("101");
    // The letter's offset from 'A' becomes the minute: A is 6:00, B 6:01 and C 6:02. Each time
    // thus tells which station an entry came from after the names have moved.
    for (const char* n : {"A", "B", "C"})
        train->GetTimetables().insert(n, TimetableItem(n, DateTime::OnReferenceDay(6, n[0] - 'A', 0), {}, StopType::NormalStopType));
    trains.GetTrains(true).push_back(std::move(train));
    TrainSplitMergeInfo splitmerge;
    splitmerge.AddNewItem("101", "A", "C");

    // Applied one after another, A to C would collide with C's own entry, and C to A would then
    // carry the result back to A. Each old name has to be looked up in the full map exactly once.
    ApplyStationRenames({{"A", "C"}, {"C", "A"}, {"B", "B2"}}, trains, splitmerge);
    const TimetableMap& entries = trains.GetTrains(true)[0]->GetTimetables();
    std::vector<std::string> keys;
    for (const auto& [name, item] : entries) {
        keys.push_back(name);
        // An entry holds its name twice, as the key and inside the item, and both have to change
        // together.
        EXPECT_EQ(item.StationName(), name);
    }
    // The order is that of the original stops, not of the names: the first stop was A and is now
    // C, and the last was C and is now A.
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "B2", "A"}));
    EXPECT_EQ(entries.find("C")->Time(), DateTime::OnReferenceDay(6, 0, 0));  // A's time, under its new name
    EXPECT_EQ(splitmerge.GetStartStnName("101", 0), "C");
    EXPECT_EQ(splitmerge.GetEndStnName("101", 0), "A");
}

TEST(StationRenamesOnTrains, AutomaticTrainSettingsFollowTheirStations) {
    AutomaticTrainInfo settings;
    AutomaticTrainItem kind("普通");
    // Legs are keyed by both names joined with a hyphen. Renaming B therefore changes two keys,
    // A-B and B-C, along with the end name of one leg and the start name of the other.
    kind.AddThisTrainItem("A", "B", TimeSpan(0, 3, 0), TimeSpan(0, 0, 30));
    kind.AddThisTrainItem("B", "C", TimeSpan(0, 4, 0), TimeSpan(0, 0, 30));
    settings.GetTrainItems(true).push_back(kind);
    settings.AddTrackItem(AutomaticTrackItem("B", "C", 1));
    settings.SetStationItem(AutomaticStationItem("B", true, true));

    ApplyStationRenames({{"B", "B2"}}, settings);
    const AutomaticTimeMap& legs = settings.GetTrainItems(true)[0].GetAutoTimes();
    ASSERT_NE(legs.find("A-B2"), nullptr);
    EXPECT_EQ(legs.find("A-B2")->EndStnName(), "B2");
    EXPECT_EQ(legs.find("B2-C")->ReqTime(), TimeSpan(0, 4, 0));
    // A leg left under its old key would still be found for a station name that is no longer in
    // use.
    EXPECT_EQ(legs.find("A-B"), nullptr);
    EXPECT_EQ(settings.GetTrackItems()[0].StartStnName(), "B2");
    EXPECT_TRUE(settings.GetIsSidingPossible("B2"));
    // Station items are keyed by name, so the item has to move to B2 and not merely be copied
    // there.
    EXPECT_FALSE(settings.GetStationItems().contains("B"));
}

TEST(StationGridNewName, NumbersFollowTheHighestOfAllLines) {
    LineList lines;
    lines.push_back(std::make_unique<LineInfo>());
    StationGridEditor editor(lines);
    // Without a current row the station is appended, and with no numbered names yet the numbering
    // starts at 1.
    EXPECT_EQ(editor.AddStation(std::nullopt), 0);
    EXPECT_EQ(lines[0]->GetStationInfo().GetStationNames(), std::vector<std::string>{"駅[1]"});

    // This line joins the list after the editor was built and is not the one shown, yet its names
    // must count in the numbering.
    lines.push_back(std::make_unique<LineInfo>());
    // Only the first name has the complete form. The others lack a number, lack the closing
    // bracket or have text after it, so 9 and 12 do not count: the highest is 3 and the next name
    // gets 4.
    AddStations(*lines[1], {{"駅[3]"}, {"駅[x]"}, {"駅[9"}, {"駅[12]a"}, {"駅[]"}});
    EXPECT_EQ(editor.NewStationName(), "駅[4]");
}

TEST_F(StationGridTest, AddingInsertsAfterTheCurrentStationOrAppends) {
    struct Case {
        int line;
        std::optional<int> row;
        std::vector<std::string> names;
        // Grid row of the added station. On the branch the start junction takes row 0, so a third
        // station lands in row 3; on the main line row 3 is the fourth station.
        int newRow;
    } cases[] = {
        {0, 0, {"A", "駅[1]", "B", "C"}, 1},
        {0, 2, {"A", "B", "C", "駅[1]"}, 3},  // the last station: appended
        {0, std::nullopt, {"A", "B", "C", "駅[1]"}, 3},
        {1, 0, {"X", "Y", "駅[1]"}, 3},  // the junction row: appended
        {1, 1, {"X", "駅[1]", "Y"}, 2},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, because a station added by an earlier case would shift
        // the rows and make the next name 駅[2].
        LineList copy;
        for (const auto& l : lines) {
            copy.push_back(std::make_unique<LineInfo>());
            copy.back()->CopyAllItems(l.get());
        }
        StationGridEditor e(copy);
        e.SetCurPageID(c.line);
        EXPECT_EQ(e.AddStation(c.row), c.newRow) << c.line << " " << c.row.value_or(-1);
        EXPECT_EQ(copy[static_cast<std::size_t>(c.line)]->GetStationInfo().GetStationNames(), c.names);
        const StationItem* added = copy[static_cast<std::size_t>(c.line)]->GetStationInfo().GetStationFromName("駅[1]");
        ASSERT_NE(added, nullptr);
        // A new station starts at distance 0 even between two others. It keeps its inserted place
        // only until the line is sorted by distance.
        EXPECT_EQ(*added, StationItem("駅[1]", 0, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    }
}

TEST_F(StationGridTest, DeletingAJunctionStationClearsTheBranchJunction) {
    // Rows may come repeated and in any order. Deleting them naively one by one would remove B,
    // then C, which had moved up to row 1, so repeats must be dropped and the rows must refer to
    // the grid as it was before the call.
    editor.DeleteRows({1, 1, 0});
    EXPECT_EQ(Names(0), std::vector<std::string>{"C"});
    EXPECT_EQ(lines[1]->StartStnName(), "");
    // The distance is cleared along with the name. The end junction keeps its 6, because C still
    // exists.
    EXPECT_FLOAT_EQ(lines[1]->StartDis(), 0.0f);
    EXPECT_EQ(lines[1]->EndStnName(), "C");
    EXPECT_FLOAT_EQ(lines[1]->EndDis(), 6.0f);

    // On the branch the junction rows are skipped.
    editor.SetCurPageID(1);
    // Row 2 is now the end junction; it is skipped and left out of the returned count.
    EXPECT_EQ(editor.DeleteRows({0, 1, 2}), 2);  // no start junction any more: rows 0, 1 are X, Y
    EXPECT_TRUE(Names(1).empty());
    EXPECT_EQ(lines[1]->EndStnName(), "C");
}

TEST_F(StationGridTest, BulkEditSkipsJunctionRows) {
    editor.SetCurPageID(1);
    // Rows 0 and 3 are junctions and row 2, given twice, is Y, so Y is the only station that
    // changes.
    editor.ModifyRows({0, 2, 2, 3}, {true, false, LineType::NarrowDot, StationType::FreightStationType});
    const StationItem* y = lines[1]->GetStationInfo().GetStationFromName("Y");
    EXPECT_TRUE(y->Arrival());
    EXPECT_FALSE(y->Departure());
    EXPECT_EQ(y->LnType(), LineType::NarrowDot);
    EXPECT_EQ(y->StnType(), StationType::FreightStationType);
    EXPECT_FALSE(lines[1]->GetStationInfo().GetStationFromName("X")->Arrival());
    // False reports that nothing was stored, as row 0 is a junction and not a station of this
    // line.
    EXPECT_FALSE(editor.SetDrawingPath(0, "/maps/b.jpg"));
    EXPECT_TRUE(editor.SetDrawingPath(1, "/maps/x.jpg"));
    EXPECT_EQ(editor.GetRows()[1].cells[StationGridEditor::StnDrawing], "/maps/x.jpg");
}

TEST_F(StationGridTest, OkSortsEveryLineOrReportsTheFirstRepeatedName) {
    // At 20, A now lies beyond C at 10, but the edit alone does not reorder the line; the branch
    // gets the same treatment below, with X at 9 beyond Y at 4.
    editor.ModifyThisCellValue(0, StationGridEditor::StnDistance, "20");
    editor.SetCurPageID(1);
    editor.ModifyThisCellValue(1, StationGridEditor::StnDistance, "9");
    // The check also changes data: when no name repeats it sorts all lines, including the main
    // line, which is not the page shown here.
    EXPECT_EQ(editor.CheckForOK(), std::nullopt);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Y", "X"}));

    // Added directly to the model, past the editor's own checks. C already stands on the main
    // line, so the repeat lies across two lines.
    AddStations(*lines[1], {{"C", 1}});
    EXPECT_EQ(editor.CheckForOK(), "駅名の重複を発見しました：駅名 - C");
}

TEST_F(StationGridTest, CsvLinesReplaceTheShownLineAndReportWhatWasSkipped) {
    // Text after the second comma is ignored, and for a repeated name the first line wins, so A
    // keeps 12.5. C is imported although its distance cannot be read, which makes three stations.
    const auto report = editor.ImportCsvLines({"A,12.5,x", "B", "", "A,3", "C,abc", ",4"});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->imported, 3);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B", "C"}));
    const StationInfo& main = lines[0]->GetStationInfo();
    EXPECT_FLOAT_EQ(main.GetStationFromName("A")->Distance(), 12.5f);
    // A line without a comma gets distance 0 silently, while the unreadable abc gets 0 and a note.
    EXPECT_FLOAT_EQ(main.GetStationFromName("B")->Distance(), 0.0f);
    EXPECT_EQ(*main.GetStationFromName("B"),
              StationItem("B", 0, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    // Notes count input lines from 1, blank ones included, so the empty third line is reported as
    // 3 and the later lines keep their place in the file.
    EXPECT_EQ(report->notes, (std::vector<std::string>{"3行目: 駅名がないため取り込みませんでした",
                                                       "4行目: 駅名「A」が重複するため取り込みませんでした",
                                                       "5行目: 距離「abc」を読めないため0としました",
                                                       "6行目: 駅名がないため取り込みませんでした"}));
    EXPECT_NE(FormatStationCsvReport(*report).find("3駅を取り込みました"), std::string::npos);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"X", "Y"}));  // other lines untouched

    // Nothing usable: the stations stay.
    EXPECT_EQ(editor.ImportCsvLines({"", ",1"}), std::nullopt);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FLOAT_EQ(main.GetStationFromName("A")->Distance(), 12.5f);
}

TEST_F(StationGridTest, CsvFilesThatCannotBeUsedChangeNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "stationgrideditor_test";
    // An existing directory is no error here, so leftovers of an interrupted run do not stop the
    // next one.
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        // Binary mode keeps the bytes exactly as given; text mode on Windows would expand each
        // line feed and turn CR LF into CR CR LF. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        std::string error;  // a part of it
    } cases[] = {
        {(dir / "missing.csv").string(), kFileMissingMessage},
        {write("empty.csv", ""), kFileContentMessage},
        {write("blank.csv", "\r\n\r\n"), kFileContentMessage},
        {write("utf8.csv", "\xE6\x9D\xB1\xE4\xBA\xAC,1\r\n\x82"), "utf8.csv"},
    };
    for (const Case& c : cases) {
        const auto outcome = editor.ImportCsvFile(c.path);
        // The assertion ends the test when there is no error, so the dereference below never meets
        // an empty optional.
        ASSERT_TRUE(outcome.error) << c.path;
        // Only a part is compared, since the message may hold more. The last case ends in a lone
        // Shift-JIS lead byte, which cannot be decoded, and is recognised by the file name in its
        // message.
        EXPECT_NE(outcome.error->find(c.error), std::string::npos) << *outcome.error;
        EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B", "C"}));
    }
    // Shift-JIS "東京,1.5" and "大阪,3".
    const auto outcome = editor.ImportCsvFile(write("good.csv", "\x93\x8C\x8B\x9E,1.5\r\n\x91\xE5\x8D\xE3,3\r\n"));
    EXPECT_EQ(outcome.error, std::nullopt);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"東京", "大阪"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmarik
