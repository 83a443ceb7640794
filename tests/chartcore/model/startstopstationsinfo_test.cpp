/*
 * Trains with a handful of timetable entries are run against small in-memory line lists, and the
 * derived start, end, middle-gap, midnight and junction data is checked. Helpers build the lines
 * and entries, Recompute derives the summary, and the tests then read it by name through the info
 * object or by index through the train's ID queries. Those queries take a list of station names
 * and answer with a position in it, or -1. The last test fills an info object by hand, without a
 * train.
 */
#include "chartcore/model/startstopstationsinfo.h"

#include <gtest/gtest.h>

#include "chartcore/model/trainitem.h"

namespace velmarik {
namespace {

// Stations are placed at distances 0, 1, 2 and so on, so list order and distance order agree. The
// start and end arguments name junction stations on another line, and an empty string means no
// junction at that end. The caller owns the returned line and usually moves it straight into a
// LineList.
std::unique_ptr<LineInfo> Line(const std::vector<std::string>& names, const std::string& start = "",
                               const std::string& end = "") {
    auto line = std::make_unique<LineInfo>();
    line->SetStartStnName(start);
    line->SetEndStnName(end);
    float d = 0;
    for (const std::string& n : names) {
        line->GetStationInfo().AddStation(StationItem(n, d, false, true, LineType::NarrowSolid,
                                                      StationType::NormalStationType, ""));
        d += 1;
    }
    return line;
}

// Station names carry their own index, so with ten stations "S7" sits at position 7 and the
// expected IDs can be read from the names.
LineList MainOnly(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("S" + std::to_string(i));
    LineList lines;
    lines.push_back(Line(names));
    lines[0]->SetIsMainLine(true);
    return lines;
}

// Entries at the given stations, one minute apart from 6:00.
void AddEntries(TrainItem& train, const std::vector<std::string>& names) {
    // The minute is not carried into the hour, so a list of more than 60 names would pass a minute
    // of 60 or more. The longest list here has eight.
    int minute = 0;
    for (const std::string& n : names) train.AddThisTimeTableItem(n, 6, minute++, 0);
}

// Clearing comes first so that a second call on the same train starts from an empty summary. The
// tests call it after changing the entries or the to-other-middle flag.
void Recompute(TrainItem& train, const LineList& lines) {
    train.ClearAllStSpStnInfo();
    train.SetupStartStopStationsInfo(lines);
}

// Entries run in travel order from S7 down to S2, but the start and end names follow the order of
// the line: start is S2 (index 2) and end is S7 (index 7). The first and last stop queries follow
// the travel instead, so for an up train they give the reverse, 7 and 2.
TEST(StartStopStationsInfoTest, UpTrainOnOneLine) {
    LineList lines = MainOnly(10);
    const auto* names = &lines[0]->GetStationInfo().GetStationNames();
    TrainItem train;
    train.SetIsDown(false);
    AddEntries(train, {"S7", "S6", "S5", "S4", "S3", "S2"});
    Recompute(train, lines);
    const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
    EXPECT_EQ(info.StartStnName(), "S2");
    EXPECT_EQ(info.EndStnName(), "S7");
    EXPECT_EQ(train.GetStartStnID(names), 2);
    EXPECT_EQ(train.GetEndStnID(names), 7);
    EXPECT_EQ(train.GetFirstStopID(names), 7);
    EXPECT_EQ(train.GetLastStopID(names), 2);
    EXPECT_TRUE(train.IsFirstStation("S7"));
    EXPECT_FALSE(train.IsFirstStation("S2"));
    EXPECT_TRUE(train.IsLastStation("S2"));
    EXPECT_TRUE(info.MiddleStartStnName().empty());
    EXPECT_FALSE(info.IsMidnightTrain());

    // The six queries share one signature, which lets a single loop over member pointers check
    // that a null name list gives -1 for each of them.
    for (auto q : {&TrainItem::GetStartStnID, &TrainItem::GetEndStnID, &TrainItem::GetFirstStopID,
                   &TrainItem::GetLastStopID, &TrainItem::GetMiddleStartStnID,
                   &TrainItem::GetMiddleEndStnID}) {
        EXPECT_EQ((train.*q)(nullptr), -1);
    }
    // A list that holds none of the train's stations gives the same -1 as a null list.
    const std::vector<std::string> other = {"X", "Y"};
    EXPECT_EQ(train.GetFirstStopID(&other), -1);
    EXPECT_EQ(train.GetStartStnID(&other), -1);
}

// The entries skip S4 and S5, so the gap is bounded by S3, the last station before it, and S6, the
// first one after it. These become the middle start and middle end, at indexes 3 and 6.
TEST(StartStopStationsInfoTest, MiddleGapOnlyWithTheFlag) {
    LineList lines = MainOnly(10);
    const auto* names = &lines[0]->GetStationInfo().GetStationNames();
    TrainItem train;
    train.SetToOther_Middle(true);
    AddEntries(train, {"S0", "S1", "S2", "S3", "S6", "S7", "S8", "S9"});
    Recompute(train, lines);
    const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
    EXPECT_EQ(info.MiddleStartStnName(), "S3");
    EXPECT_EQ(info.MiddleEndStnName(), "S6");
    EXPECT_EQ(train.GetMiddleStartStnID(names), 3);
    EXPECT_EQ(train.GetMiddleEndStnID(names), 6);
    EXPECT_TRUE(train.IsMiddleStartStation("S3"));
    EXPECT_TRUE(train.IsMiddleEndStation("S6"));

    // There is no Recompute after this change, so the swap has to happen when the question is
    // asked, from the train's current direction, and not in the stored names.
    train.SetIsDown(false);  // the up reading swaps the middle names
    EXPECT_TRUE(train.IsMiddleStartStation("S6"));
    EXPECT_TRUE(train.IsMiddleEndStation("S3"));
    train.SetIsDown(true);

    // The entries still have their gap, so only the flag can account for the middle names going
    // empty. The checks below also rely on info being a live reference to the train's summary,
    // which shows the recomputed values without being fetched again.
    train.SetToOther_Middle(false);
    Recompute(train, lines);
    EXPECT_TRUE(info.MiddleStartStnName().empty());
    EXPECT_TRUE(info.MiddleEndStnName().empty());
    EXPECT_EQ(train.GetMiddleStartStnID(names), -1);
}

// A train counts as a midnight train when the time at its destination is earlier in the day than
// the time at its origin. Which of S0 and S2 is the origin depends on the direction, so the same
// pair of times can give opposite answers.
TEST(StartStopStationsInfoTest, MidnightTrains) {
    LineList lines = MainOnly(3);
    struct Case {
        bool down;
        DateTime first;  // at S0
        DateTime last;   // at S2
        bool midnight;
    };
    // Down from S0 at 23:50 to S2 at 0:20 crosses midnight, while 5:00 to 6:00 does not. In the
    // third case the up train leaves S2 at 23:50 and reaches S0 at 0:20, so it crosses. In the
    // fourth it leaves S2 at 0:20 and reaches S0 at 23:50 on the same day.
    const Case cases[] = {
        {true, DateTime::OnReferenceDay(23, 50, 0), DateTime::OnReferenceDay(0, 20, 0), true},
        {true, DateTime::OnReferenceDay(5, 0, 0), DateTime::OnReferenceDay(6, 0, 0), false},
        // An up train travels from S2 to S0.
        {false, DateTime::OnReferenceDay(0, 20, 0), DateTime::OnReferenceDay(23, 50, 0), true},
        {false, DateTime::OnReferenceDay(23, 50, 0), DateTime::OnReferenceDay(0, 20, 0), false},
    };
    for (const Case& c : cases) {
        TrainItem train;
        train.SetIsDown(c.down);
        train.AddThisTimeTableItem("S0", c.first.Hour(), c.first.Minute(), 0);
        train.AddThisTimeTableItem("S2", c.last.Hour(), c.last.Minute(), 0);
        Recompute(train, lines);
        EXPECT_EQ(train.GetStartStopStationsInfo().IsMidnightTrain(), c.midnight)
            << c.down << " " << c.first.Hour();
    }
}

// Main line M0..M5. Branch 1 runs B1, B2 and joins the main line at M2 (end junction); branch 2
// leaves the main line at M3 (start junction) over C1, C2; branch 3 has no junctions.
LineList Network() {
    // A line's ID in the expectations is its index in this list, with the main line at 0, so
    // changing the push order would change the expected IDs.
    LineList lines;
    lines.push_back(Line({"M0", "M1", "M2", "M3", "M4", "M5"}));
    lines[0]->SetIsMainLine(true);
    lines.push_back(Line({"B1", "B2"}, "", "M2"));
    lines.push_back(Line({"C1", "C2"}, "M3", ""));
    lines.push_back(Line({"L1", "L2", "L3"}));
    return lines;
}

// The overall start B1 comes from branch 1 and the overall end M4 from the main line. M2 links the
// two, so it is recorded as a from-other junction under line ID 1.
TEST(StartStopStationsInfoTest, TrainFromABranchOntoTheMainLine) {
    LineList lines = Network();
    const auto* mainNames = &lines[0]->GetStationInfo().GetStationNames();
    TrainItem train;
    AddEntries(train, {"B1", "B2", "M2", "M3", "M4"});
    Recompute(train, lines);
    const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
    EXPECT_EQ(info.StartStnName(), "B1");
    EXPECT_EQ(info.EndStnName(), "M4");
    EXPECT_EQ(info.GetLineIDForThisFromOtherStation("M2"), 1);
    EXPECT_TRUE(info.ContainsThisFromOtherStation("M2"));
    // M3 is branch 2's junction, but the train has no entry on branch 2.
    EXPECT_FALSE(info.ContainsThisToOtherStation("M3"));
    EXPECT_TRUE(info.ToOtherStnNameDic().empty());
    EXPECT_TRUE(info.MiddleStartStnName().empty());

    // B1 is not among the main line's names, so the start ID is -1. The first stop ID is still
    // found: it is 2, for M2, where the train enters the main line. The middle end ID points to
    // the same junction although the middle names are empty.
    EXPECT_EQ(train.GetStartStnID(mainNames), -1);
    EXPECT_EQ(train.GetEndStnID(mainNames), 4);
    EXPECT_EQ(train.GetFirstStopID(mainNames), 2);
    EXPECT_EQ(train.GetMiddleEndStnID(mainNames), 2);
    EXPECT_EQ(train.GetMiddleStartStnID(mainNames), -1);
    EXPECT_TRUE(train.IsFirstStation("B1"));

    EXPECT_TRUE(info.IsOnThisLine(1, *lines[1]));
    EXPECT_TRUE(info.IsOnThisLine(0, *lines[0]));
    EXPECT_FALSE(info.IsOnThisLine(2, *lines[2]));
    EXPECT_FALSE(info.IsOnThisLine(3, *lines[3]));
}

// The flag is on and M2 has no entry, so the main line does have a gap between M1 and M3, yet the
// middle names must stay empty. The middle start ID is 3 because it comes from M3, the junction
// where the train leaves.
TEST(StartStopStationsInfoTest, TrainFromTheMainLineOntoABranch) {
    LineList lines = Network();
    const auto* mainNames = &lines[0]->GetStationInfo().GetStationNames();
    TrainItem train;
    train.SetToOther_Middle(true);
    AddEntries(train, {"M0", "M1", "M3", "C1", "C2"});
    Recompute(train, lines);
    const StartStopStationsInfo& info = train.GetStartStopStationsInfo();
    EXPECT_EQ(info.StartStnName(), "M0");
    EXPECT_EQ(info.EndStnName(), "C2");
    EXPECT_EQ(info.GetToOtherStationName(2), "M3");
    // A line ID without a recorded junction gives an empty name.
    EXPECT_EQ(info.GetToOtherStationName(1), "");
    EXPECT_TRUE(info.MiddleStartStnName().empty());  // not computed across lines
    EXPECT_EQ(train.GetMiddleStartStnID(mainNames), 3);
    EXPECT_TRUE(info.IsOnThisLine(2, *lines[2]));
}

TEST(StartStopStationsInfoTest, TrainOnBranchLinesOnly) {
    LineList lines = Network();
    TrainItem train;
    AddEntries(train, {"L2", "L3"});
    Recompute(train, lines);
    EXPECT_EQ(train.GetStartStopStationsInfo().StartStnName(), "L2");
    EXPECT_EQ(train.GetStartStopStationsInfo().EndStnName(), "L3");

    // With entries on two branches and none on the main line, the last branch wins.
    train.AddThisTimeTableItem("B1", 7, 0, 0);
    Recompute(train, lines);
    EXPECT_EQ(train.GetStartStopStationsInfo().StartStnName(), "L2");
    EXPECT_EQ(train.GetStartStopStationsInfo().EndStnName(), "L3");
    EXPECT_TRUE(train.GetStartStopStationsInfo().IsOnThisLine(3, *lines[3]));
}

TEST(StartStopStationsInfoTest, JunctionMapsAndClearing) {
    StartStopStationsInfo info;
    info.AddToOtherStationName(2, "A");
    info.AddToOtherStationName(2, "B");  // a line ID is added once
    info.AddToOtherStationName(1, "A");
    info.AddFromOtherStationName(4, "C");
    EXPECT_EQ(info.GetToOtherStationName(2), "A");
    EXPECT_EQ(info.GetLineIDForThisToOtherStation("A"), 2);  // first added
    EXPECT_EQ(info.GetLineIDForThisToOtherStation("B"), -1);
    EXPECT_EQ(info.GetLineIDForThisFromOtherStation("C"), 4);
    EXPECT_FALSE(info.ContainsThisFromOtherStation("A"));

    // Fields are given non-default values first, since checking for empty ones would otherwise
    // prove nothing about the clearing.
    info.SetStartStnName("A");
    info.SetMiddleStartStnName("B");
    info.SetMiddleEndStnName("C");
    info.SetIsMidnightTrain(true);
    info.ClearAllInfo();
    EXPECT_TRUE(info.StartStnName().empty());
    EXPECT_TRUE(info.MiddleStartStnName().empty());
    EXPECT_TRUE(info.MiddleEndStnName().empty());
    EXPECT_FALSE(info.IsMidnightTrain());
    EXPECT_TRUE(info.ToOtherStnNameDic().empty());
    EXPECT_TRUE(info.FromOtherStnNameDic().empty());
}

}  // namespace
}  // namespace velmarik
