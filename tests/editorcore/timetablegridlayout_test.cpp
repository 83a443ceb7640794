/*
 * Checks how the timetable grid turns lines and stations into rows, finds a row again and writes a
 * train's time into a cell. The tests share one small hand-made diagram whose station flags cover
 * two rows, one row and none. Build lays out the rows for one direction, and FindRow, LabelText
 * and CellText then answer from that layout. A later change to a station's flags shows up after
 * the next Build, so the order is always change, build, look up.
 */
#include "editorcore/timetablegridlayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/trainitem.h"

namespace velmarik {
namespace {

// The two flags decide the rows a station gets: one for arrival, one for departure, both, or none
// when neither is set.
struct StationDef {
    std::string name;
    bool arrival;
    bool departure;
};

// Appends the stations in the order given, 5 apart from 0, so three of them lie at 0, 5 and 10.
// That order is the order of the rows when going down.
void AddStations(LineInfo& line, const std::vector<StationDef>& stations) {
    float distance = 0.0f;
    for (const StationDef& s : stations) {
        line.GetStationInfo().AddStation(StationItem(s.name, distance, s.arrival, s.departure, LineType::NarrowSolid,
                                                     StationType::NormalStationType, ""));
        distance += 5.0f;
    }
}

// Main line: A two rows, B arrival only, C departure only, D neither (hidden), E departure only.
// Branch line from C: X two rows, Y departure only.
struct SmallDiagram {
    ChartCoreInterface core;
    SmallDiagram() {
        AddStations(*core.GetLineInfo(0), {{"A", true, true}, {"B", true, false}, {"C", false, true},
                                           {"D", false, false}, {"E", false, true}});
        auto branch = std::make_unique<LineInfo>();
        branch->SetName("支線");
        branch->SetStartStnName("C");
        AddStations(*branch, {{"X", true, true}, {"Y", false, true}});
        // The list takes over ownership; branch is empty after this and must not be used.
        core.GetLineInfoList().push_back(std::move(branch));
    }
};

struct ExpectedRow {
    std::string col0, col1, col2;
    std::string stnname;
    int nLineID;
};

// The row count is asserted first, since the loop indexes expected by row. A failed assertion
// leaves this helper but not the test that called it.
void ExpectRows(const TimetableGridLayout& layout, const std::vector<ExpectedRow>& expected) {
    ASSERT_EQ(layout.RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < layout.RowCount(); ++row) {
        const ExpectedRow& e = expected[static_cast<std::size_t>(row)];
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(layout.LabelText(row, 0), e.col0);
        EXPECT_EQ(layout.LabelText(row, 1), e.col1);
        EXPECT_EQ(layout.LabelText(row, 2), e.col2);
        EXPECT_EQ(layout.Row(row).stnname, e.stnname);
        EXPECT_EQ(layout.Row(row).nLineID, e.nLineID);
        // The two flags of a row follow from its labels: 発 in column 2 marks a departure row, and
        // a station name in column 1 marks the station's first row.
        EXPECT_EQ(layout.Row(row).bIsDeparture, e.col2 == "発");
        EXPECT_EQ(layout.Row(row).bIsFirstRow, !e.col1.empty());
        // The station of a row is column 1, or column 1 of the row above when that is empty.
        const std::string station = e.col1.empty() ? layout.LabelText(row - 1, 1) : e.col1;
        EXPECT_EQ(station, e.stnname);
    }
}

TEST(TimetableGridLayoutTest, RowsFollowLinesAndStationFlags) {
    SmallDiagram d;
    TimetableGridLayout down;
    down.Build(d.core, true);
    // D has neither flag and gets no row, so the main line takes five rows and the branch three.
    // The line name stands on the first row of its line.
    const std::vector<ExpectedRow> downRows = {
        {"本線", "A", "着", "A", 0}, {"", "", "発", "A", 0}, {"", "B", "着", "B", 0},
        {"", "C", "発", "C", 0},     {"", "E", "発", "E", 0}, {"支線", "X", "着", "X", 1},
        {"", "", "発", "X", 1},      {"", "Y", "発", "Y", 1},
    };
    ExpectRows(down, downRows);
    EXPECT_TRUE(down.IsDown());

    // Building again starts afresh rather than appending.
    down.Build(d.core, true);
    ExpectRows(down, downRows);

    TimetableGridLayout up;
    up.Build(d.core, false);
    EXPECT_FALSE(up.IsDown());
    // Going up reverses the stations within each line, but the main line still comes before the
    // branch, and arrival still stands above departure at A and X.
    ExpectRows(up, {
                       {"本線", "E", "発", "E", 0}, {"", "C", "発", "C", 0}, {"", "B", "着", "B", 0},
                       {"", "A", "着", "A", 0},     {"", "", "発", "A", 0},  {"支線", "Y", "発", "Y", 1},
                       {"", "X", "着", "X", 1},     {"", "", "発", "X", 1},
                   });
}

TEST(TimetableGridLayoutTest, FindRowAnswersEveryShownRowAndNothingElse) {
    SmallDiagram d;
    TimetableGridLayout layout;
    layout.Build(d.core, false);
    struct Case {
        const char* stnname;
        bool bIsDeparture;
        int row;
    } cases[] = {
        {"E", true, 0}, {"E", false, -1}, {"B", false, 2}, {"B", true, -1}, {"A", false, 3}, {"A", true, 4},
        {"Y", true, 5}, {"X", false, 6},  {"X", true, 7},  {"D", true, -1}, {"D", false, -1}, {"Z", true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.FindRow(c.stnname, c.bIsDeparture), c.row) << c.stnname << " " << c.bIsDeparture;
    }

    // A station whose flags change is found in its new rows after the next build.
    d.core.GetStationFromName("E")->SetArrival(true);
    // E now has an arrival row at 0, which moves everything below down by one: X's departure goes
    // from row 7 to 8.
    layout.Build(d.core, false);
    EXPECT_EQ(layout.FindRow("E", false), 0);
    EXPECT_EQ(layout.FindRow("E", true), 1);
    EXPECT_EQ(layout.FindRow("X", true), 8);
}

TEST(TimetableGridLayoutTest, CellTextsFollowEntriesAndSettings) {
    SmallDiagram d;
    TrainItem train;
    train.SetID("101");
    const StationMap stations = d.core.GetStationsDic();
    // Adding an entry sets arrival and departure to the same time, as the two cells of X show
    // below; the next line then moves the arrival alone.
    train.AddThisTimeTableItem("A", 6, 5, 30);
    train.ModifyThisTimeTableItem("A", false, 6, 0, 0, stations);  // arrives 6:00, leaves 6:05:30
    train.AddThisTimeTableItem("B", 6, 10, 0);
    train.SetPassage("C");  // a passing entry with a stated time
    train.ModifyThisTimeTableItem("C", true, 6, 20, 0, stations);
    train.AddThisTimeTableItem("X", 6, 30, 0);
    train.SetOperationalStop("X");

    TimetableGridLayout layout;
    layout.Build(d.core, true);
    const int aArr = layout.FindRow("A", false), aDep = layout.FindRow("A", true);
    const int b = layout.FindRow("B", false), c = layout.FindRow("C", true), e = layout.FindRow("E", true);
    const int xArr = layout.FindRow("X", false), xDep = layout.FindRow("X", true);

    struct Case {
        int row;
        bool bOperationalStopType;
        bool bSeconds;
        std::optional<std::string> text;
    } cases[] = {
        {aArr, true, false, "600"},    {aDep, true, false, "605"},     {aDep, true, true, "605-30"},
        {b, true, false, "610"},       {c, true, false, " レ"},        {c, false, false, "(620)"},
        {xArr, true, false, " レ"},    {xArr, false, false, "(630)"},  {xDep, false, true, "(630-00)"},
        {e, true, false, std::nullopt}, {e, false, true, std::nullopt},
    };
    for (const Case& k : cases) {
        const TimetableSetting setting(k.bOperationalStopType, k.bSeconds);
        EXPECT_EQ(layout.CellText(train, k.row, setting), k.text)
            << "row " << k.row << " o=" << k.bOperationalStopType << " s=" << k.bSeconds;
    }

    // A passing entry's arrival cell at a two-row station has no time to show.
    train.SetPassage("X");
    // X had 6:30 until now, but making it a passing entry drops the time, so dashes appear until
    // one is stated again.
    EXPECT_EQ(layout.CellText(train, xDep, TimetableSetting(false, false)), "(---)");
    train.ModifyThisTimeTableItem("X", true, 6, 30, 0, stations);
    // The stated time belongs to the departure, so the arrival cell keeps its dashes while the
    // departure cell shows (630).
    EXPECT_EQ(layout.CellText(train, xArr, TimetableSetting(false, false)), "(---)");
    EXPECT_EQ(layout.CellText(train, xDep, TimetableSetting(false, false)), "(630)");
}

}  // namespace
}  // namespace velmarik
