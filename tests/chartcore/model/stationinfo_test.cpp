/*
 * Checks a station container that keeps an ordered list of names beside a map of records keyed by
 * name. Lookup by index goes through the list to a name and then to the map, so adding, inserting,
 * deleting, renaming and clearing must change both together. The tests also pin the order that
 * sorting gives to equal distances, and show that copies of the container, and of a line that
 * holds one, have records of their own.
 */
#include "chartcore/model/stationinfo.h"

#include <gtest/gtest.h>

#include "chartcore/model/lineinfo.h"

namespace velmarik {
namespace {

// Only name and distance vary, as these are what the sorting and lookup tests depend on. The other
// attributes are fixed.
StationItem Station(const std::string& name, float distance) {
    return StationItem(name, distance, false, true, LineType::NarrowSolid,
                       StationType::NormalStationType, "");
}

TEST(StationItemTest, DefaultsAreASingleRowDepartureStation) {
    StationItem item;
    EXPECT_EQ(item.Name(), "");
    EXPECT_EQ(item.Distance(), 0.0f);
    EXPECT_FALSE(item.Arrival());
    EXPECT_TRUE(item.Departure());
    EXPECT_EQ(item.LnType(), LineType::NarrowSolid);
    EXPECT_EQ(item.StnType(), StationType::NormalStationType);
    EXPECT_EQ(item.LinkedDrawingPath(), "");
    EXPECT_FALSE(item.IsTwoRowStation());
}

// From A5 B2 C2 D0, the first position is compared with each later one and swapped when larger: A
// swaps with B, then B with D, giving D A C B. The second position then swaps A with C, giving D C
// A B, and the third swaps A with B, giving D C B A. A stable sort would end in D B C A and fail
// here.
TEST(StationInfoTest, SortIsTheExchangeSortByDistance) {
    // Equal distances are not kept in input order: the exchanges with D and A reorder B and C.
    StationInfo info;
    info.AddStation(Station("A", 5));
    info.AddStation(Station("B", 2));
    info.AddStation(Station("C", 2));
    info.AddStation(Station("D", 0));
    info.Sort();
    EXPECT_EQ(info.GetStationNames(), (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(info.GetDistance(0), 0.0f);
    EXPECT_EQ(info.GetDistance(1), 2.0f);
    EXPECT_EQ(info.GetDistance(2), 2.0f);
    EXPECT_EQ(info.GetDistance(3), 5.0f);
    // Sorting reorders the names only, so the map must still hold its four records.
    EXPECT_EQ(info.GetStations().size(), 4u);
}

TEST(StationInfoTest, ListAndMapStayTogether) {
    StationInfo info;
    info.AddStation(Station("A", 0));
    info.AddStation(Station("C", 2));
    // Index 1 puts B in front of C, which moves to index 2.
    info.InsertStation(1, Station("B", 1));
    EXPECT_EQ(info.GetStationNames(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_NE(info.GetStation(1), nullptr);
    EXPECT_EQ(info.GetStation(1)->Distance(), 1.0f);

    // Deletion is by index but must also drop the record under that name. Otherwise the lookup of
    // "A" would still succeed and the map would keep three records.
    info.DeleteStation(0);
    EXPECT_EQ(info.GetStationNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(info.GetStationFromName("A"), nullptr);
    EXPECT_EQ(info.GetStationCount(), 2);
    EXPECT_EQ(info.GetStations().size(), 2u);

    info.Clear();
    EXPECT_EQ(info.GetStationCount(), 0);
    EXPECT_TRUE(info.GetStations().empty());
}

TEST(StationInfoTest, GetStationOfANameMissingFromTheMapIsNull) {
    StationInfo info;
    info.AddStation(Station("A", 0));
    // The name list is returned as a mutable reference, so pushing to it directly bypasses the map
    // and leaves a name without a record. Index 1 then fails in the map, while 2 and -1 fail
    // because they lie outside the list. Callers get null in each case and must check for it.
    info.GetStationNames().push_back("ghost");
    EXPECT_EQ(info.GetStation(1), nullptr);
    EXPECT_EQ(info.GetStation(2), nullptr);
    EXPECT_EQ(info.GetStation(-1), nullptr);
    EXPECT_EQ(info.GetStationFromName("ghost"), nullptr);
}

// The index selects the list entry, the old name the record to drop and the new name the key to
// store under. A rename keeps the station's position in the list.
TEST(StationInfoTest, ModifyStationNameReplacesTheRecord) {
    StationInfo info;
    info.AddStation(Station("A", 0));
    info.AddStation(Station("B", 1));

    // Same name: replaced in place, list unchanged.
    info.ModifyStationName(0, "A", "A", 0.5f, true, true, LineType::ThickDot,
                           StationType::SignalStationType, "a.png");
    EXPECT_EQ(info.GetStationNames(), (std::vector<std::string>{"A", "B"}));
    const StationItem* a = info.GetStationFromName("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, StationItem("A", 0.5f, true, true, LineType::ThickDot,
                              StationType::SignalStationType, "a.png"));

    // New name: old key gone, new one stored, list entry renamed.
    info.ModifyStationName(1, "B", "X", 3.0f, false, true, LineType::NarrowSolid,
                           StationType::NormalStationType, "");
    EXPECT_EQ(info.GetStationNames(), (std::vector<std::string>{"A", "X"}));
    EXPECT_EQ(info.GetStationFromName("B"), nullptr);
    ASSERT_NE(info.GetStationFromName("X"), nullptr);
    EXPECT_EQ(info.GetStationFromName("X")->Name(), "X");
    EXPECT_EQ(info.GetStations().size(), 2u);
}

TEST(StationInfoTest, CopyAllItemsMakesIndependentRecords) {
    StationInfo source;
    source.AddStation(Station("A", 0));
    source.AddStation(Station("B", 1));
    StationInfo copy;
    // This station is there to show that copying replaces the previous content and does not merge
    // with it.
    copy.AddStation(Station("old", 9));
    copy.CopyAllItems(source);
    EXPECT_EQ(copy.GetStationNames(), source.GetStationNames());
    EXPECT_EQ(copy.GetStationFromName("old"), nullptr);
    // If the two containers shared records, this change would show up in the source as 42 instead
    // of 0.
    copy.GetStationFromName("A")->SetDistance(42.0f);
    EXPECT_EQ(source.GetStationFromName("A")->Distance(), 0.0f);

    // A plain copy of a line's stations (a dialog's working copy) does not share records either.
    StationInfo plain = source;
    plain.GetStationFromName("B")->SetArrival(true);
    EXPECT_FALSE(source.GetStationFromName("B")->Arrival());
    EXPECT_EQ(plain.GetStationNames(), source.GetStationNames());
}

TEST(LineInfoTest, CopyAllItemsCopiesEverythingDeeplyAndIgnoresNull) {
    LineInfo source;
    source.SetName("支線");
    source.SetStartStnName("A");
    source.SetEndStnName("C");
    source.SetStartDis(1.5f);
    source.SetEndDis(7.25f);
    source.SetIsMainLine(true);
    source.GetStationInfo().AddStation(Station("B1", 3));

    LineInfo copy;
    copy.CopyAllItems(&source);
    EXPECT_EQ(copy.Name(), "支線");
    EXPECT_EQ(copy.StartStnName(), "A");
    EXPECT_EQ(copy.EndStnName(), "C");
    EXPECT_EQ(copy.StartDis(), 1.5f);
    EXPECT_EQ(copy.EndDis(), 7.25f);
    EXPECT_TRUE(copy.IsMainLine());
    ASSERT_NE(copy.GetStationInfo().GetStationFromName("B1"), nullptr);
    // Addresses are compared here, not values: equal pointers would mean that both lines use one
    // record.
    EXPECT_NE(copy.GetStationInfo().GetStationFromName("B1"),
              source.GetStationInfo().GetStationFromName("B1"));

    // A null source leaves the target as it was, so the name and the single station from the
    // earlier copy remain.
    copy.CopyAllItems(nullptr);
    EXPECT_EQ(copy.Name(), "支線");
    EXPECT_EQ(copy.GetStationInfo().GetStationCount(), 1);
}

}  // namespace
}  // namespace velmarik
