/*
 * Checks a cache that turns a list of lines into station names and station maps, looked up by line
 * index. MakeLines supplies three shapes of line: a main line, a branch without junctions and a
 * branch tied to A and C at its ends. Each test fills the cache through UpdateAllValues and then
 * queries it, covering junction records, stations shared with the lines, indexes outside the
 * cache, clearing and rebuilding.
 */
#include "chartcore/model/tmpstationinfomgmt.h"

#include <gtest/gtest.h>

namespace velmarik {
namespace {

// The values here differ from those a default junction record shows (no arrival row, NarrowSolid,
// NormalStationType), so a junction copied from the main line could be told apart from a new one.
StationItem Station(const std::string& name, float distance, bool arrival = true) {
    return StationItem(name, distance, arrival, true, LineType::ThickSolid,
                       StationType::NoStaffStationType, "");
}

// Main line A(0) B(10) C(20); branch 1 with no junctions; branch 2 from A (StartDis 3.5) over
// X, Y to C (EndDis 9).
LineList MakeLines() {
    LineList lines;
    auto main = std::make_unique<LineInfo>();
    main->SetName("本線");
    main->SetIsMainLine(true);
    main->GetStationInfo().AddStation(Station("A", 0));
    main->GetStationInfo().AddStation(Station("B", 10));
    main->GetStationInfo().AddStation(Station("C", 20));
    lines.push_back(std::move(main));

    auto loose = std::make_unique<LineInfo>();
    loose->GetStationInfo().AddStation(Station("P", 0));
    loose->GetStationInfo().AddStation(Station("Q", 1));
    lines.push_back(std::move(loose));

    auto branch = std::make_unique<LineInfo>();
    branch->SetStartStnName("A");
    branch->SetStartDis(3.5f);
    branch->SetEndStnName("C");
    branch->SetEndDis(9.0f);
    // The branch's own list holds X and Y alone; A and C are known to it just by name and
    // distance, so the cache has to add them.
    branch->GetStationInfo().AddStation(Station("X", 5));
    branch->GetStationInfo().AddStation(Station("Y", 7));
    lines.push_back(std::move(branch));
    return lines;
}

TEST(TmpStationInfoMgmtTest, MainLineAndLooseBranchAreTheirOwnStations) {
    LineList lines = MakeLines();
    TmpStationInfoMgmt cache;
    cache.UpdateAllValues(lines);
    // Fatal on purpose: the lookups below dereference the returned pointers, which are null for an
    // index outside the cache.
    ASSERT_EQ(cache.GetLineCount(), 3);
    EXPECT_EQ(*cache.GetStationNamesForThisLineID(0), lines[0]->GetStationInfo().GetStationNames());
    EXPECT_EQ(*cache.GetStationNamesForThisLineID(1), (std::vector<std::string>{"P", "Q"}));
    EXPECT_EQ(cache.GetStationCountForThisLineID(1), 2);
    EXPECT_EQ(cache.GetStationsDicForThisLineID(1)->size(), 2u);
}

TEST(TmpStationInfoMgmtTest, BranchIsFramedByJunctionsOnItsOwnScale) {
    LineList lines = MakeLines();
    TmpStationInfoMgmt cache;
    cache.UpdateAllValues(lines);
    EXPECT_EQ(*cache.GetStationNamesForThisLineID(2), (std::vector<std::string>{"A", "X", "Y", "C"}));
    const StationMap& dic = *cache.GetStationsDicForThisLineID(2);
    ASSERT_EQ(dic.size(), 4u);

    // Junctions: new default records carrying only the name and the branch's distance.
    const StationItem& a = *dic.at("A");
    // A lies at 0 on the main line but at 3.5 here, because a branch measures from its own
    // StartDis.
    EXPECT_EQ(a.Distance(), 3.5f);
    EXPECT_EQ(dic.at("C")->Distance(), 9.0f);
    EXPECT_FALSE(a.Arrival());
    EXPECT_EQ(a.LnType(), LineType::NarrowSolid);
    EXPECT_EQ(a.StnType(), StationType::NormalStationType);
    EXPECT_NE(&a, lines[0]->GetStationInfo().GetStationFromName("A"));

    // Own stations: the line's records themselves.
    EXPECT_EQ(dic.at("X").get(), lines[2]->GetStationInfo().GetStationFromName("X"));
    // Comparing addresses rather than values proves that the map shares the line's record, so a
    // change to the station is visible through both.
    EXPECT_EQ(cache.GetStationsDicForThisLineID(0)->at("B").get(),
              lines[0]->GetStationInfo().GetStationFromName("B"));
    // The line's own list is untouched.
    EXPECT_EQ(lines[2]->GetStationInfo().GetStationCount(), 2);
}

TEST(TmpStationInfoMgmtTest, OutOfRangeAndClearedQueriesAnswerNothing) {
    LineList lines = MakeLines();
    TmpStationInfoMgmt cache;
    EXPECT_EQ(cache.GetStationNamesForThisLineID(0), nullptr);
    cache.UpdateAllValues(lines);
    // With three lines cached the valid indexes are 0 to 2, so these are the nearest invalid ones
    // on either side.
    for (int id : {-1, 3}) {
        EXPECT_EQ(cache.GetStationNamesForThisLineID(id), nullptr) << id;
        EXPECT_EQ(cache.GetStationCountForThisLineID(id), -1) << id;
        EXPECT_EQ(cache.GetStationsDicForThisLineID(id), nullptr) << id;
    }
    cache.ClearAllInfo();
    EXPECT_EQ(cache.GetStationNamesForThisLineID(0), nullptr);
    EXPECT_EQ(cache.GetStationCountForThisLineID(0), -1);
    // The lines keep their records after the cache let go of them.
    EXPECT_NE(lines[0]->GetStationInfo().GetStationFromName("A"), nullptr);
}

TEST(TmpStationInfoMgmtTest, RebuildReplacesTheCacheAndSkipsMissingLines) {
    LineList lines = MakeLines();
    TmpStationInfoMgmt cache;
    cache.UpdateAllValues(lines);
    // The slot stays in the list as a null pointer; the list still has three elements.
    lines[1].reset();
    cache.UpdateAllValues(lines);
    ASSERT_EQ(cache.GetLineCount(), 2);
    // The branch has moved from index 2 to 1 and counts A, X, Y, C. After a null slot, cache
    // indexes no longer match positions in the line list.
    EXPECT_EQ(cache.GetStationCountForThisLineID(1), 4);
}

}  // namespace
}  // namespace velmarik
