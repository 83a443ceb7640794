#include "chartcore/model/externalfunclib.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::FakeClipboard;
using testing::FakeGrid;
using testing::FakeMessageBox;

DateTime T(int h, int m, int s = 0, int ms = 0) { return DateTime::OnReferenceDay(h, m, s, ms); }
TimeSpan Min(int m) { return TimeSpan::FromMinutes(m); }

struct Stn {
    std::string name;
    float distance;
    bool twoRows = false;
};

std::unique_ptr<LineInfo> MakeLine(const std::vector<Stn>& stations, bool main = true) {
    auto line = std::make_unique<LineInfo>();
    line->SetIsMainLine(main);
    for (const Stn& s : stations)
        line->GetStationInfo().AddStation(StationItem(s.name, s.distance, s.twoRows, true, LineType::NarrowSolid,
                                                      StationType::NormalStationType, ""));
    return line;
}

void AddEntry(TrainItem& train, const std::string& stn, DateTime time, TimeSpan stp = {},
              StopType kind = StopType::NormalStopType) {
    train.GetTimetables().insert(stn, TimetableItem(stn, time, stp, kind));
}

// ---- Time at a station ----

class TimeLookupTest : public ::testing::Test {
protected:
    // A(0) - X(2) - B(4) - Y(7) - C(10) on one line.
    void SetUp() override {
        lines.push_back(MakeLine({{"A", 0}, {"X", 2}, {"B", 4}, {"Y", 7}, {"C", 10}}));
        names = lines[0]->GetStationInfo().GetStationNames();
        stations = lines[0]->GetStationInfo().GetStations();
    }
    DateTime At(const TrainItem& train, const std::string& stn, bool departure = true) const {
        return lib.GetTimeAtThisStation(departure, stn, train, names, stations);
    }
    TrainItem Down(DateTime atA, DateTime atC) const {
        TrainItem t;
        AddEntry(t, "A", atA);
        AddEntry(t, "C", atC);
        return t;
    }
    TrainItem Up(DateTime atC, DateTime atA) const {
        TrainItem t;
        t.SetIsDown(false);
        AddEntry(t, "C", atC);
        AddEntry(t, "A", atA);
        return t;
    }

    ExternalFuncLib lib;
    LineList lines;
    StationNames names;
    StationMap stations;
};

TEST_F(TimeLookupTest, InterpolatesBetweenStopsByDistance) {
    EXPECT_EQ(At(Down(T(10, 0), T(10, 20)), "B"), T(10, 8));
    EXPECT_EQ(At(Up(T(10, 0), T(10, 20)), "B"), T(10, 12));
    // Passing times do not depend on the departure flag.
    EXPECT_EQ(At(Down(T(10, 0), T(10, 20)), "B", false), T(10, 8));
}

TEST_F(TimeLookupTest, StopsGiveDepartureOrArrival) {
    TrainItem t = Down(T(10, 0), T(10, 20));
    AddEntry(t, "B", T(10, 9), Min(2));
    EXPECT_EQ(At(t, "B", true), T(10, 9));
    EXPECT_EQ(At(t, "B", false), T(10, 7));
    // The interval ends at B's arrival: X lies halfway between A and B.
    EXPECT_EQ(At(t, "X"), T(10, 3, 30));
    // ... and starts at its departure for Y.
    EXPECT_EQ(At(t, "Y"), T(10, 9) + TimeSpan(0, 5, 30));
    EXPECT_EQ(At(t, "C", false), T(10, 20));
}

TEST_F(TimeLookupTest, RoundsToTheMillisecondHalvesAwayFromZero) {
    // A span of 1 s over 16 km, asked at 1 km: 62.5 ms, rounded up to 63 ms.
    StationMap map = stations;
    map["X"] = std::make_shared<StationItem>("X", 1.0f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    map["C"] = std::make_shared<StationItem>("C", 16.0f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    const TrainItem down = Down(T(10, 0, 0), T(10, 0, 1));
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "X", down, names, map), T(10, 0, 0, 63));
    const TrainItem up = Up(T(10, 0, 0), T(10, 0, 1));
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "X", up, names, map), T(10, 0, 1) - TimeSpan(63 * TimeSpan::TicksPerMillisecond));
    // Not rounded to whole seconds: 61 s over 10 km, asked at 7 km, is 42.7 s.
    EXPECT_EQ(At(Down(T(10, 0), T(10, 1, 1)), "Y"), T(10, 0, 42, 700));
}

TEST_F(TimeLookupTest, MidnightFoldsBackOntoTheReferenceDay) {
    StationMap map = stations;
    map["B"] = std::make_shared<StationItem>("B", 5.0f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    map["Y"] = std::make_shared<StationItem>("Y", 7.5f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    const TrainItem down = Down(T(23, 50), T(0, 10));
    // Exactly 24:00 stays on the following day; later results come back by a day.
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "B", down, names, map), DateTime(2009, 1, 2));
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "Y", down, names, map), T(0, 5));

    // An up train counted back from its arrival after midnight would land on the day before.
    const TrainItem up = Up(T(23, 50), T(0, 10));
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "B", up, names, map), T(0, 0));
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "Y", up, names, map), T(23, 55));
}

TEST_F(TimeLookupTest, PassingTimesAreKeptAndNarrowTheInterval) {
    TrainItem t = Down(T(10, 0), T(10, 20));
    AddEntry(t, "B", T(10, 10), {}, StopType::PassageType);
    EXPECT_EQ(At(t, "B"), T(10, 10));
    EXPECT_EQ(At(t, "X"), T(10, 5));
    EXPECT_EQ(At(t, "Y"), T(10, 15));
    EXPECT_TRUE(lib.IsPassingTimeSpecified(t, "B"));
    EXPECT_FALSE(lib.IsPassingTimeSpecified(t, "A"));

    // A passing entry without a time is interpolated over.
    TrainItem blank = Down(T(10, 0), T(10, 20));
    AddEntry(blank, "B", DateTime(), {}, StopType::PassageType);
    EXPECT_EQ(At(blank, "B"), T(10, 8));
    EXPECT_FALSE(lib.IsPassingTimeSpecified(blank, "B"));
}

TEST_F(TimeLookupTest, OutsideTheRunThereIsNoTime) {
    TrainItem t;
    AddEntry(t, "B", T(10, 0));
    AddEntry(t, "C", T(10, 10));
    EXPECT_TRUE(At(t, "X").IsEmpty());  // before the first stop
    EXPECT_TRUE(At(t, "Z").IsEmpty());  // not on the list
    EXPECT_TRUE(At(TrainItem(), "B").IsEmpty());

    // A passing time at the line's first station stands in for the missing stop before.
    AddEntry(t, "A", T(9, 52), {}, StopType::PassageType);
    EXPECT_EQ(At(t, "X"), T(9, 56));

    // A train that leaves the line in the middle has no time where it has no entry.
    TrainItem middle = Down(T(10, 0), T(10, 20));
    middle.SetToOther_Middle(true);
    EXPECT_TRUE(At(middle, "B").IsEmpty());
    EXPECT_EQ(At(middle, "C"), T(10, 20));
}

TEST_F(TimeLookupTest, EqualDistancesAndStopsWithoutTime) {
    StationMap map = stations;
    map["C"] = std::make_shared<StationItem>("C", 0.0f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    EXPECT_EQ(lib.GetTimeAtThisStation(true, "B", Down(T(10, 0), T(10, 20)), names, map), T(10, 0));

    // An operational stop without a time gives nothing to interpolate from.
    TrainItem t = Down(T(10, 0), DateTime());
    t.SetOperationalStop("C");
    EXPECT_TRUE(At(t, "B").IsEmpty());
    // Nor does such a stop have an arrival, whatever its stop time.
    t.SetStopTime("C", Min(3));
    EXPECT_TRUE(At(t, "C", false).IsEmpty());
}

TEST_F(TimeLookupTest, NearestStops) {
    TrainItem t;
    AddEntry(t, "X", T(10, 0));
    AddEntry(t, "B", T(10, 5), {}, StopType::PassageType);
    AddEntry(t, "Y", T(10, 9), {}, StopType::OperationalStopType);
    struct Case {
        int index;
        std::pair<int, int> expected;
    };
    for (const Case& c : {Case{0, {-1, 1}}, Case{1, {1, 1}}, Case{2, {1, 3}}, Case{4, {3, -1}}})
        EXPECT_EQ(lib.GetNearestTrainStops(t, c.index, names), c.expected) << c.index;

    // Timed entries at the ends of the list stand in for missing stops.
    AddEntry(t, "A", T(9, 55), {}, StopType::PassageType);
    AddEntry(t, "C", T(10, 15), {}, StopType::PassageType);
    EXPECT_EQ(lib.GetNearestTrainStops(t, 0, names), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(lib.GetNearestTrainStops(t, 4, names), (std::pair<int, int>{3, 4}));

    TrainItem passOnly;
    AddEntry(passOnly, "A", T(9, 55), {}, StopType::PassageType);
    EXPECT_EQ(lib.GetNearestTrainStops(passOnly, 2, names), (std::pair<int, int>{-1, -1}));
}

TEST_F(TimeLookupTest, EntriesOnALine) {
    TrainItem t;
    EXPECT_FALSE(lib.FindTimetableItemInThisLine(t, names));
    AddEntry(t, "Q", T(10, 0));
    EXPECT_FALSE(lib.FindTimetableItemInThisLine(t, names));
    AddEntry(t, "Y", T(10, 0));
    EXPECT_TRUE(lib.FindTimetableItemInThisLine(t, names));
}

// ---- Distances and lines ----

class LinesTest : public ::testing::Test {
protected:
    // Main line M0(0) - M1(10) - M2(25); branch 1 leaves at M1 and runs P1(3), P2(8) from its start
    // distance 1; branch 2 ends at M2 with its end distance 30: Q1(20), Q2(26); branch 3 has no
    // junction.
    void SetUp() override {
        lines.push_back(MakeLine({{"M0", 0}, {"M1", 10}, {"M2", 25}}));
        lines.push_back(MakeLine({{"P1", 3}, {"P2", 8}}, false));
        lines[1]->SetStartStnName("M1");
        lines[1]->SetStartDis(1.0f);
        lines.push_back(MakeLine({{"Q1", 20}, {"Q2", 26}}, false));
        lines[2]->SetEndStnName("M2");
        lines[2]->SetEndDis(30.0f);
        lines.push_back(MakeLine({{"R1", 5}}, false));
        for (const auto& line : lines)
            for (const auto& [name, item] : line->GetStationInfo().GetStations()) all.emplace(name, item);
    }
    ExternalFuncLib lib;
    LineList lines;
    StationMap all;
};

TEST_F(LinesTest, DistanceOnTheMainLinesScale) {
    struct Case {
        std::string station;
        float expected;
    };
    const Case cases[] = {
        {"M1", 10.0f}, {"P1", 12.0f}, {"P2", 17.0f}, {"Q1", 15.0f}, {"Q2", 21.0f}, {"R1", -1.0f}, {"??", -1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(lib.GetThisStationDistance(c.station, lines, all), c.expected) << c.station;
    EXPECT_FLOAT_EQ(lib.GetThisStationDistance("M1", LineList(), all), -1.0f);
}

TEST_F(LinesTest, OnThisLine) {
    const StationNames mainNames{"M0", "M1", "M2"};
    TrainItem t;
    t.GetStartStopStationsInfo().AddToOtherStationName(1, "M1");
    t.GetStartStopStationsInfo().AddFromOtherStationName(2, "M2");
    EXPECT_TRUE(lib.IsOnThisLine(*lines[0], t, 0, 1, mainNames));
    EXPECT_FALSE(lib.IsOnThisLine(*lines[0], t, 1, 2, mainNames));  // leaves at M1
    EXPECT_FALSE(lib.IsOnThisLine(*lines[0], t, 0, 2, mainNames));  // comes back at M2

    // The branch as the station cache frames it: junction, own stations.
    const StationNames branch{"M1", "P1", "P2"};
    TrainItem onBranch;
    AddEntry(onBranch, "M1", T(10, 0));
    EXPECT_FALSE(lib.IsOnThisLine(*lines[1], onBranch, 0, 2, branch));  // only the junction
    AddEntry(onBranch, "P2", T(10, 5));
    EXPECT_TRUE(lib.IsOnThisLine(*lines[1], onBranch, 0, 2, branch));
    EXPECT_FALSE(lib.IsOnThisLine(*lines[1], onBranch, 0, 1, branch));
}

// ---- Grid editing ----

// Stations A (one row), W (arrival and departure rows), B (one row), C (two rows, the end).
// Grid rows: 0 A, 1 W arrival, 2 W departure, 3 B, 4 C arrival, 5 C departure.
class GridEditTest : public ::testing::Test {
protected:
    // Also called again to start a table case afresh.
    void SetUp() override {
        lines.clear();
        trains.ClearAllInfo();
        messages.shown.clear();
        clipboard.text.reset();
        lines.push_back(MakeLine({{"A", 0}, {"W", 4, true}, {"B", 6}, {"C", 10, true}}));
        names = lines[0]->GetStationInfo().GetStationNames();
        stations = lines[0]->GetStationInfo().GetStations();
        for (int i = 0; i < 3; ++i) trains.AddTrain(true, std::make_unique<TrainItem>());
        grid = FakeGrid::ForStations({{"A"}, {"W", true, true}, {"B"}, {"C", true, true}}, 3);
    }
    TrainItem& Train(int i) { return *trains.GetTrain(true, i); }
    void Recompute(int i) { trains.SetupStartStopStationsInfoForThisTrain(true, i, lines); }
    // Types text into a cell and commits it.
    int Type(int row, int column, const std::string& text, bool autoComplete = true) {
        grid.Click(row, column);
        grid.SetText(row, column, text);
        return lib.ModifyTimeOnGridView(true, grid, autoComplete, trains, names, stations, messages);
    }

    ExternalFuncLib lib;
    LineList lines;
    StationNames names;
    StationMap stations;
    TrainInfo trains;
    FakeGrid grid;
    FakeMessageBox messages;
    FakeClipboard clipboard;
};

TEST_F(GridEditTest, TypedTimeIsCompletedFromTheNearestNeighbourBelow) {
    // The walk of a typed time: 5 under a neighbour 1058 enters 10:05:00 and keeps the arrival.
    AddEntry(Train(0), "W", T(10, 3), Min(2));
    grid.SetText(1, 3, "1001");
    grid.SetText(3, 3, "1058");
    EXPECT_EQ(Type(2, 3, "5"), 0);
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(10, 5));
    EXPECT_EQ(Train(0).GetTime(false, "W"), T(10, 1));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GridEditTest, AutomaticCompletionCases) {
    struct Case {
        std::vector<std::pair<int, std::string>> neighbours;  // row, text in column 3
        int row;
        std::string typed;
        DateTime expected;
    };
    const Case cases[] = {
        {{{0, "935"}}, 3, "7", T(9, 7)},
        {{{0, "935"}, {5, "1058"}}, 3, "7", T(10, 7)},    // the neighbour below wins
        {{{0, "935"}}, 3, "15", T(9, 15)},
        {{{0, "605-30"}}, 3, "7", T(6, 7)},               // seconds are dropped from the neighbour
        {{{0, "1205-30"}}, 3, "7", T(12, 7)},
        {{{0, "935"}, {2, " レ"}, {4, " ||"}}, 3, "7", T(9, 7)},  // marks are walked over
        {{{0, "935"}, {2, "(1058)"}}, 3, "7", T(10, 7)},  // a time in parentheses gives its hour
        {{{0, "935"}, {2, "(---)"}}, 3, "7", T(9, 7)},    // no time there: walked over
        {{{0, "935"}}, 3, "1112", T(11, 12)},             // three or more characters are kept
        {{{0, "1058"}, {2, ""}}, 3, "7", T(0, 7)},        // empty text is a neighbour without hour
    };
    for (const Case& c : cases) {
        SetUp();
        for (const auto& [row, text] : c.neighbours) grid.SetText(row, 3, text);
        Type(c.row, 3, c.typed);
        const std::string stn = ExternalFuncLib::GetStationNameOfRow(grid, c.row);
        EXPECT_EQ(Train(0).GetTime(true, stn), c.expected) << c.typed << " at row " << c.row;
    }
}

TEST_F(GridEditTest, WithoutCompletionTheTypedNumberIsTheTime) {
    grid.SetText(0, 3, "935");
    Type(3, 3, "7", false);
    EXPECT_EQ(Train(0).GetTime("B"), T(0, 7));
    Type(0, 4, " 61520 ", false);
    EXPECT_EQ(Train(1).GetTime("A"), T(6, 15, 20));
    Type(0, 5, "605-30", false);  // the grid's own form with seconds
    EXPECT_EQ(Train(2).GetTime("A"), T(6, 5, 30));
}

TEST_F(GridEditTest, TimesOutOfRangeAreRefused) {
    AddEntry(Train(0), "B", T(9, 0));
    for (const std::string text : {"2500", "960", "100075", "-5"}) {
        messages.shown.clear();
        Type(3, 3, text, false);
        EXPECT_EQ(Train(0).GetTime("B"), T(9, 0)) << text;
        ASSERT_EQ(messages.shown.size(), 1u) << text;
        EXPECT_EQ(messages.Last().text, "時刻として認識できない値が設定されました");
        EXPECT_EQ(messages.Last().caption, "");
        EXPECT_EQ(messages.Last().buttons, MessageButtons::OK);
        EXPECT_EQ(messages.Last().icon, MessageIcon::None);
    }
}

TEST_F(GridEditTest, TypingEntersArrivalDepartureAndPassingTimes) {
    AddEntry(Train(0), "W", T(10, 0), Min(5));
    Type(1, 3, "958");  // arrival row: the departure stays
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(10, 0));
    EXPECT_EQ(Train(0).GetStopTimeSpan("W"), Min(2));

    // A passing entry gets the time with a zero stop, whichever row is typed into.
    AddEntry(Train(1), "W", DateTime(), {}, StopType::PassageType);
    Type(1, 4, "1010");
    EXPECT_EQ(Train(1).GetTime(true, "W"), T(10, 10));
    EXPECT_EQ(Train(1).GetStopTimeSpan("W"), TimeSpan::Zero());
    EXPECT_TRUE(Train(1).IsPassage("W"));

    // A cell without an entry gets a new normal stop.
    Type(3, 5, "1230");
    EXPECT_EQ(Train(2).GetTime("B"), T(12, 30));
    EXPECT_TRUE(Train(2).IsNormalStop("B"));
}

TEST_F(GridEditTest, ModifyTimeOnGridViewFindsTheCellAndRefusesLabels) {
    grid.ClearCurrentCell();
    EXPECT_EQ(lib.ModifyTimeOnGridView(true, grid, true, trains, names, stations, messages), -1);
    grid.Click(2, 2);
    EXPECT_EQ(lib.ModifyTimeOnGridView(true, grid, true, trains, names, stations, messages), -1);
    // A departure row whose column 1 is empty belongs to the station above.
    EXPECT_EQ(Type(5, 4, "1100"), 1);
    EXPECT_EQ(Train(1).GetTime("C"), T(11, 0));
    EXPECT_EQ(ExternalFuncLib::GetStationNameOfRow(grid, 4), "C");
    EXPECT_EQ(ExternalFuncLib::GetStationNameOfRow(grid, 5), "C");
}

TEST_F(GridEditTest, DeletingTimes) {
    struct Case {
        std::string station;
        bool departure;
        bool kept;
        TimeSpan stop;
    };
    const Case cases[] = {
        {"W", false, true, TimeSpan::Zero()},  // arrival of an intermediate two-row station
        {"W", true, false, {}},
        {"C", true, true, Min(3)},             // departure cell of the last station: nothing
        {"C", false, false, {}},
        {"B", true, false, {}},                // single-row station
    };
    for (const Case& c : cases) {
        SetUp();
        AddEntry(Train(0), "A", T(10, 0));
        AddEntry(Train(0), "W", T(10, 5), Min(3));
        AddEntry(Train(0), "B", T(10, 8));
        AddEntry(Train(0), "C", T(10, 15), Min(3));
        Recompute(0);
        EXPECT_TRUE(lib.DeleteTime(true, 0, c.station, c.departure, trains, names, stations));
        EXPECT_EQ(Train(0).FindThisTimeTableItem(c.station), c.kept) << c.station << c.departure;
        if (c.kept) {
            EXPECT_EQ(Train(0).GetStopTimeSpan(c.station), c.stop) << c.station << c.departure;
        }
    }
    EXPECT_FALSE(lib.DeleteTime(true, 7, "A", true, trains, names, stations));
    EXPECT_TRUE(lib.DeleteTime(true, 1, "A", true, trains, names, stations));
}

TEST_F(GridEditTest, TypingTextThatIsNoNumberDeletesTheTime) {
    AddEntry(Train(0), "A", T(10, 0));
    AddEntry(Train(0), "W", T(10, 5), Min(3));
    AddEntry(Train(0), "C", T(10, 15));
    Recompute(0);
    grid.Click(1, 3);
    grid.ClearValue(1, 3);  // a cell emptied by the user
    lib.ModifyTimeOnGridView(true, grid, true, trains, names, stations, messages);
    EXPECT_EQ(Train(0).GetStopTimeSpan("W"), TimeSpan::Zero());
    Type(0, 3, "abc");
    EXPECT_FALSE(Train(0).FindThisTimeTableItem("A"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GridEditTest, StopKinds) {
    AddEntry(Train(0), "A", T(10, 0));
    grid.Select({{0, 3}, {3, 3}, {3, 4}});
    EXPECT_EQ(lib.ModifyStopType(true, grid, StopType::PassageType, trains, messages), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Train(0).IsPassage("A"));
    EXPECT_TRUE(Train(0).GetTime("A").IsEmpty());
    EXPECT_TRUE(Train(0).IsPassage("B"));
    EXPECT_TRUE(Train(1).IsPassage("B"));

    grid.Select({{2, 5}});
    lib.ModifyStopType(true, grid, StopType::OperationalStopType, trains, messages);
    EXPECT_TRUE(Train(2).IsOperationalStop("W"));
    EXPECT_EQ(Train(2).GetTime("W"), T(0, 0));  // a new entry starts at 0:00:00
    lib.ModifyStopType(true, grid, StopType::NormalStopType, trains, messages);
    EXPECT_TRUE(Train(2).IsNormalStop("W"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GridEditTest, SelectionRefusalsOfTheCellCommands) {
    AddEntry(Train(0), "A", T(10, 0));
    grid.Select({});
    EXPECT_EQ(lib.ModifyStopType(true, grid, StopType::PassageType, trains, messages), std::nullopt);
    EXPECT_EQ(lib.TimeClear(true, grid, trains, messages), std::nullopt);
    EXPECT_EQ(lib.TimeDelete(true, grid, trains, names, stations, messages), std::nullopt);
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), std::nullopt);
    lib.DoTimeCopy(true, grid, trains, clipboard, messages);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(clipboard.text.has_value());

    grid.Select({{0, 3}, {0, 2}});
    clipboard.text = "700";
    EXPECT_EQ(lib.ModifyStopType(true, grid, StopType::PassageType, trains, messages), std::nullopt);
    EXPECT_EQ(lib.TimeClear(true, grid, trains, messages), std::nullopt);
    EXPECT_EQ(lib.TimeDelete(true, grid, trains, names, stations, messages), std::nullopt);
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), std::nullopt);
    lib.DoTimeCopy(true, grid, trains, clipboard, messages);
    ASSERT_EQ(messages.shown.size(), 5u);
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.text, "時刻のみを正しく選択してください");
        EXPECT_EQ(m.caption, "エラー");
        EXPECT_EQ(m.icon, MessageIcon::Error);
    }
    EXPECT_TRUE(Train(0).IsNormalStop("A"));
    EXPECT_EQ(Train(0).GetTime("A"), T(10, 0));
    EXPECT_EQ(*clipboard.text, "700");
}

TEST_F(GridEditTest, ClearingTimesOfPassingEntriesOnly) {
    AddEntry(Train(0), "A", T(10, 0), {}, StopType::PassageType);
    AddEntry(Train(0), "B", T(10, 5));
    AddEntry(Train(1), "B", T(10, 6), {}, StopType::OperationalStopType);
    grid.Select({{0, 3}, {3, 3}, {3, 4}, {0, 4}});
    EXPECT_EQ(lib.TimeClear(true, grid, trains, messages), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Train(0).GetTime("A").IsEmpty());
    EXPECT_EQ(Train(0).GetTime("B"), T(10, 5));
    EXPECT_EQ(Train(1).GetTime("B"), T(10, 6));
    // One message per refused cell; the cell without an entry says nothing.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.Last().text, "通過設定がされていないので、初期化ができません");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
}

TEST_F(GridEditTest, DeletingSelectedTimesAsksFirst) {
    AddEntry(Train(0), "A", T(10, 0));
    AddEntry(Train(0), "W", T(10, 5), Min(2));
    grid.Select({{0, 3}, {2, 3}});
    messages.Answer(DialogResult::No);
    EXPECT_EQ(lib.TimeDelete(true, grid, trains, names, stations, messages), std::nullopt);
    EXPECT_EQ(Train(0).GetTimetableCount(), 2);
    EXPECT_EQ(messages.Last().text, "選択中の時刻情報が削除されます。よろしいですか?");
    EXPECT_EQ(messages.Last().caption, "削除確認");
    EXPECT_EQ(messages.Last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.Last().icon, MessageIcon::Question);

    messages.Answer(DialogResult::Yes);
    EXPECT_EQ(lib.TimeDelete(true, grid, trains, names, stations, messages), (std::vector<int>{0}));
    EXPECT_EQ(Train(0).GetTimetableCount(), 0);
}

TEST_F(GridEditTest, CopyThenPasteAColumnWithAPassingEntry) {
    AddEntry(Train(0), "A", T(6, 5));
    AddEntry(Train(0), "W", DateTime(), {}, StopType::PassageType);
    AddEntry(Train(0), "B", T(6, 12));
    AddEntry(Train(0), "C", T(6, 20), {}, StopType::OperationalStopType);
    grid.SetText(0, 3, "605");
    grid.SetText(2, 3, " レ");
    grid.SetText(3, 3, "612");
    grid.SetText(5, 3, "(620)");
    grid.Select({{3, 3}, {0, 3}, {2, 3}});
    lib.DoTimeCopy(true, grid, trains, clipboard, messages);
    ASSERT_TRUE(clipboard.text.has_value());
    EXPECT_EQ(*clipboard.text, "605\r\nPassage\r\n612");

    grid.Select({{0, 4}, {2, 4}, {3, 4}});
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), (std::vector<int>{1}));
    EXPECT_EQ(Train(1).GetTime("A"), T(6, 5));
    EXPECT_TRUE(Train(1).IsPassage("W"));
    EXPECT_EQ(Train(1).GetTime("B"), T(6, 12));
    EXPECT_EQ(Train(1).GetTimetableCount(), 3);

    // Operational stops and cells without value; a mark over a normal stop copies as empty text.
    grid.Select({{5, 3}, {4, 3}, {1, 3}, {0, 3}});
    grid.SetText(0, 3, " ↓");
    grid.SetText(1, 3, "(---)");
    lib.DoTimeCopy(true, grid, trains, clipboard, messages);
    EXPECT_EQ(*clipboard.text, "\r\nPassage\r\n\r\nOperational");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GridEditTest, CopyRefusesMoreThanOneTrain) {
    grid.Select({{0, 3}, {0, 4}});
    lib.DoTimeCopy(true, grid, trains, clipboard, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "複数列車の選択は許可されていません");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_FALSE(clipboard.text.has_value());
}

TEST_F(GridEditTest, PasteFromOneCellSpreadsOverRowsAndColumns) {
    clipboard.text = "600\t700\r\n6:05:30\tOperational\r\n\t レ";
    grid.Select({{0, 3}});
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), (std::vector<int>{0, 1}));
    EXPECT_EQ(Train(0).GetTime("A"), T(6, 0));
    EXPECT_EQ(Train(1).GetTime("A"), T(7, 0));
    // Row 1 is W's arrival row: a new entry takes the time as it is.
    EXPECT_EQ(Train(0).GetTime("W"), T(6, 5, 30));
    // Row 2 (W's departure): the empty field leaves train 0 alone; train 1's operational stop
    // from row 1 becomes a passing entry.
    EXPECT_TRUE(Train(0).IsNormalStop("W"));
    EXPECT_TRUE(Train(1).IsPassage("W"));
    EXPECT_TRUE(messages.shown.empty());

    // Times with seconds as the grid shows them paste back.
    clipboard.text = "605-30";
    grid.Select({{3, 5}});
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), (std::vector<int>{2}));
    EXPECT_EQ(Train(2).GetTime("B"), T(6, 5, 30));
}

TEST_F(GridEditTest, PasteIntoADepartureRowKeepsTheArrival) {
    AddEntry(Train(0), "W", T(10, 0), Min(5));
    clipboard.text = "1003";
    grid.Select({{2, 3}});
    lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages);
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(10, 3));
    EXPECT_EQ(Train(0).GetTime(false, "W"), T(9, 55));
}

TEST_F(GridEditTest, PasteRefusals) {
    struct Case {
        std::optional<std::string> clip;
        std::vector<GridCell> selected;
        std::string message;
    };
    const Case cases[] = {
        {std::nullopt, {{0, 3}}, "クリップボードが空です"},
        {"600\r\n700", {{5, 3}}, "貼り付ける領域が足りません"},       // two lines on the last row
        {"600\t700\t800\t900", {{0, 3}}, "貼り付ける領域が足りません"},  // four fields, three trains
        {"600\r\n700\r\n", {{0, 3}, {1, 3}}, "貼り付ける領域が足りません"},  // the empty last line counts
        {"600\t700", {{0, 3}, {1, 3}}, "貼り付ける領域が足りません"},
    };
    for (const Case& c : cases) {
        SetUp();
        messages.shown.clear();
        clipboard.text = c.clip;
        grid.Select(c.selected);
        EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), std::nullopt);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.Last().text, c.message);
        EXPECT_EQ(messages.Last().caption, "エラー");
        EXPECT_EQ(Train(0).GetTimetableCount(), 0);
    }
}

TEST_F(GridEditTest, PasteOfAValueThatIsNoTimeKeepsWhatWasApplied) {
    clipboard.text = "600\r\nabc\r\n2500\r\n700";
    grid.Select({{0, 3}});
    EXPECT_EQ(lib.DoTimePaste(true, grid, trains, names, stations, clipboard, messages), std::nullopt);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, "時刻ではない値が貼り付けられました");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_EQ(Train(0).GetTime("A"), T(6, 0));
    EXPECT_EQ(Train(0).GetTime("B"), T(7, 0));
    EXPECT_FALSE(Train(0).FindThisTimeTableItem("W"));
}

TEST_F(GridEditTest, MovingTheWholeEntryAtAStation) {
    AddEntry(Train(0), "W", T(10, 5), Min(3));
    lib.SetTimeDown(true, 0, "W", true, 0, 10, 0, trains, names, stations);
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(10, 15));
    EXPECT_EQ(Train(0).GetTime(false, "W"), T(10, 12));
    lib.SetTimeUp(true, 0, "W", false, 1, 0, 30, trains, names, stations);
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(9, 14, 30));
    EXPECT_EQ(Train(0).GetTime(false, "W"), T(9, 11, 30));
    lib.SetTimeUp(true, 9, "W", false, 1, 0, 0, trains, names, stations);  // no such train
}

TEST_F(GridEditTest, ModifyTimeWithBothFlagAtTheFirstStop) {
    AddEntry(Train(0), "W", T(10, 5), Min(3));
    AddEntry(Train(0), "C", T(10, 20));
    Recompute(0);
    EXPECT_TRUE(lib.ModifyTime(true, Train(0), "W", false, 10, 7, 0, names, stations));
    EXPECT_EQ(Train(0).GetTime(true, "W"), T(10, 7));
    EXPECT_EQ(Train(0).GetStopTimeSpan("W"), TimeSpan::Zero());
    EXPECT_TRUE(lib.ModifyTime(false, Train(0), "W", false, 10, 6, 0, names, stations));
    EXPECT_EQ(Train(0).GetStopTimeSpan("W"), Min(1));
}

}  // namespace
}  // namespace velmarik
