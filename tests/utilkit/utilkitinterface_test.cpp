/*
 * Runs the time, station, grid and menu helpers of one shared const UtilKitInterface, mostly
 * through tables of inputs and expected results. Times are built on a single reference day, so a
 * case that crosses midnight carries no date of its own and depends on the helpers' night rules.
 * The grid and menu tests pass fakes that record what was set on them; an optional state still
 * without a value shows that a helper left it alone. Each test builds its own fakes, so no test
 * depends on the order of the others.
 */
#include "utilkit/utilkitinterface.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

using namespace velmarik;
using velmarik::testing::FakeGrid;
using velmarik::testing::FakeMenuItem;
using velmarik::testing::FakeTabControl;

namespace {

// Puts a clock time on the reference day, the only day on which the midnight rules apply. That day
// is 1 January 2009, as the SubtractTimes case with 2 January as "the next day" shows.
DateTime At(int h, int m, int s = 0) { return DateTime::OnReferenceDay(h, m, s); }

const UtilKitInterface util;

TEST(CompareTimes, MidnightWindows) {
    const struct {
        DateTime earlier, later;
        // bequal is the answer for two equal times only: 10:00 against 10:00 follows it, while
        // 10:00 against 9:00 stays false even with bequal set.
        bool bequal, expected;
    } cases[] = {
        {At(23, 30), At(0, 15), false, true},   // late evening before early morning
        {At(0, 15), At(23, 30), false, false},  // early morning before late evening
        {At(10, 0), At(10, 0), true, true},
        {At(10, 0), At(10, 0), false, false},
        {At(9, 0), At(10, 0), false, true},
        {At(10, 0), At(9, 0), true, false},
        {At(23, 0), At(0, 30), false, false},     // 23:00 as the earlier time is outside the window
        {At(0, 30), At(23, 0), false, false},     // 23:00 as the later time is inside it
        {At(0, 30), At(23, 59, 59), false, true},  // 23:59:59 belongs to neither window
        {At(23, 59, 59), At(0, 30), false, false},
        {At(22, 59), At(0, 30), false, false},    // outside the window: plain comparison
        {At(23, 30), At(1, 0), false, false},     // 01:00 is no longer early morning
        {At(23, 30), At(0, 0), true, true},
        {At(0, 0), At(23, 0), true, false},
        // Values on other days never fall into a window.
        {DateTime::Empty(), At(0, 30), false, true},
        {At(0, 30), DateTime::Empty(), false, false},
        {At(23, 30), DateTime(2009, 1, 2, 0, 15, 0), false, true},
        {DateTime(2009, 1, 2, 0, 15, 0), At(23, 30), false, false},
    };
    // The message shows hours and minutes only, so 23:59:59 prints as 23:59, and two cases that
    // differ just in bequal print the same text.
    for (const auto& c : cases)
        EXPECT_EQ(util.CompareTimes(c.earlier, c.later, c.bequal), c.expected)
            << c.earlier.Hour() << ":" << c.earlier.Minute() << " -> " << c.later.Hour() << ":" << c.later.Minute();
}

// The result is a minus b, and a day is added only when a is before 03:00 and b after 20:00. 00:10
// minus 23:50 is -23:40 by the clock and becomes 20 minutes, while 03:00 minus 23:50 stays at
// -20:50. With a real next-day date the difference is already right, and adding a day would give
// 24:20.
TEST(SubtractTimes, WrapsOnlyAcrossTheNightWindow) {
    const struct {
        DateTime a, b;
        TimeSpan expected;
    } cases[] = {
        {At(0, 10), At(23, 50), TimeSpan(0, 20, 0)},
        {At(3, 0), At(23, 50), -TimeSpan(20, 50, 0)},
        {At(0, 10), At(20, 0), -TimeSpan(19, 50, 0)},  // 20:00 itself is not after 20:00
        {At(2, 59, 59), At(20, 0, 1), TimeSpan(6, 59, 58)},
        {At(0, 0), At(23, 59, 59), TimeSpan(0, 0, 1)},
        {At(10, 30), At(10, 0), TimeSpan(0, 30, 0)},
        {At(10, 0), At(10, 30), -TimeSpan(0, 30, 0)},
        {DateTime(2009, 1, 2, 0, 10, 0), At(23, 50), TimeSpan(0, 20, 0)},  // already on the next day
    };
    for (const auto& c : cases) EXPECT_EQ(util.SubtractTimes(c.a, c.b), c.expected);
}

TEST(EarliestAndLatest, OfThreeAcrossMidnight) {
    // The smallest time stands once in each argument position, and so does the largest in the
    // three lines for GetLatestTime, so a helper that favoured one position would fail.
    EXPECT_EQ(util.GetEarliestTime(At(10, 0), At(9, 0), At(11, 0)), At(9, 0));
    EXPECT_EQ(util.GetEarliestTime(At(10, 0), At(11, 0), At(9, 0)), At(9, 0));
    EXPECT_EQ(util.GetEarliestTime(At(9, 0), At(10, 0), At(11, 0)), At(9, 0));
    EXPECT_EQ(util.GetLatestTime(At(10, 0), At(9, 0), At(11, 0)), At(11, 0));
    EXPECT_EQ(util.GetLatestTime(At(11, 0), At(9, 0), At(10, 0)), At(11, 0));
    EXPECT_EQ(util.GetLatestTime(At(9, 0), At(11, 0), At(10, 0)), At(11, 0));
    // 23:30 lies before 00:15 by the midnight rule.
    EXPECT_EQ(util.GetEarliestTime(At(0, 15), At(23, 30), At(0, 40)), At(23, 30));
    // The midnight rule orders these as 23:30, 00:15, 00:40, so the latest is 00:40 although 23:30
    // has the largest clock value.
    EXPECT_EQ(util.GetLatestTime(At(0, 15), At(23, 30), At(0, 40)), At(0, 40));
}

TEST(EarliestAndLatest, TiesAreDecidedByTheBranches) {
    // 23:00 and 00:30 are never later than each other (the windows are bounded differently), so
    // they behave as equal times and show which argument the branches return: B for both.
    const DateTime evening = At(23, 0), morning = At(0, 30);
    // Both orders must be false for the pair to count as tied. If a window bound changed, the
    // expectations below would no longer test a tie, so the test stops here.
    ASSERT_FALSE(util.CompareTimes(evening, morning, false));
    ASSERT_FALSE(util.CompareTimes(morning, evening, false));
    // A and C hold the same time and B the one tied with it, so the returned value tells B apart
    // from the other two. The swapped calls below rule out that one of the two times is simply
    // preferred.
    EXPECT_EQ(util.GetEarliestTime(morning, evening, morning), evening);
    EXPECT_EQ(util.GetLatestTime(morning, evening, morning), evening);
    EXPECT_EQ(util.GetEarliestTime(evening, morning, evening), morning);
    EXPECT_EQ(util.GetLatestTime(evening, morning, evening), morning);
    // A tied to B: the second branch returns B unless B is later than C.
    EXPECT_EQ(util.GetEarliestTime(evening, morning, At(12, 0)), morning);
    EXPECT_EQ(util.GetLatestTime(At(10, 0), At(10, 0), At(10, 0)), At(10, 0));
}

// A value of up to four digits is read as hours and minutes, a longer one as hours, minutes and
// seconds: 605 gives 6, 5, 0 and 60530 gives 6, 5, 30. The switch lies between 9999, read as 99
// and 99, and 10000, read as 1, 0, 0.
TEST(SplitTimeValue, HourMinuteAndSecond) {
    const struct {
        int value;
        std::array<int, 3> parts;
    } cases[] = {
        {605, {6, 5, 0}},   {1234, {12, 34, 0}},  {60530, {6, 5, 30}}, {123456, {12, 34, 56}},
        {9999, {99, 99, 0}}, {5, {0, 5, 0}},      {0, {0, 0, 0}},      {10000, {1, 0, 0}},
        {-605, {-6, -5, 0}},  // truncation towards zero, remainder with the sign of the number
        {2400, {24, 0, 0}},   // no range check here
    };
    for (const auto& c : cases) EXPECT_EQ(util.SplitTimeValue(c.value), c.parts) << c.value;
}

// 品川 is listed at 1 and 3, and the lower index wins. A caller has to test for -1 before using the
// result as an index.
TEST(GetStationIDFromName, FirstEqualNameOrMinusOne) {
    const std::vector<std::string> names = {"東京", "品川", "横浜", "品川"};
    EXPECT_EQ(util.GetStationIDFromName("東京", names), 0);
    EXPECT_EQ(util.GetStationIDFromName("品川", names), 1);
    EXPECT_EQ(util.GetStationIDFromName("大阪", names), -1);
    EXPECT_EQ(util.GetStationIDFromName("", names), -1);
    EXPECT_EQ(util.GetStationIDFromName("東京", {}), -1);
}

// Any two opposite corners give the same rectangle: the smaller x and y become its origin and the
// distances its size, so (10,20) and (4,30) give origin (4,20), width 6 and height 10. Corners
// that share a coordinate give a size of 0 there.
TEST(CreateRectangleFromPoints, NormalisesCorners) {
    EXPECT_EQ(util.CreateRectangleFromPoints({10, 20}, {4, 30}), (Rectangle{4, 20, 6, 10}));
    EXPECT_EQ(util.CreateRectangleFromPoints({4, 30}, {10, 20}), (Rectangle{4, 20, 6, 10}));
    EXPECT_EQ(util.CreateRectangleFromPoints({-5, -5}, {-5, 3}), (Rectangle{-5, -5, 0, 8}));
}

TEST(GridSelection, TrainIndexesAndHeaderCells) {
    FakeGrid grid(6, 8);
    grid.Select({{0, 5}, {1, 3}, {2, 5}, {3, 4}});
    // Cells are row and column, and the first three columns hold labels, so a train index is the
    // column minus 3. Columns 5, 3, 5 and 4 give 2, 0, 2 and 1, returned ascending and without the
    // duplicate.
    EXPECT_EQ(util.GetSelectedTrainsIDList(true, grid), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(util.IsHeaderSelected(grid));

    // One label cell among ordinary ones is enough to count as a header selection.
    grid.Select({{0, 2}, {0, 6}});
    EXPECT_TRUE(util.IsHeaderSelected(grid));
    // Row-label cells are no train and give no (negative) index.
    EXPECT_EQ(util.GetSelectedTrainsIDList(false, grid), (std::vector<int>{3}));

    for (int column : {0, 1, 2}) {
        grid.SelectOne(4, column);
        EXPECT_TRUE(util.IsHeaderSelected(grid)) << column;
    }
    grid.Select({});
    EXPECT_FALSE(util.IsHeaderSelected(grid));
    EXPECT_TRUE(util.GetSelectedTrainsIDList(true, grid).empty());
}

// Fourteen main-menu items, item 12 with a drop-down of two.
struct MainMenu {
    MainMenu() {
        items[12].AddChild();
        items[12].AddChild();
        for (auto& i : items) pointers.push_back(&i);
    }
    FakeMenuItem items[14];
    // Points into items of the same object, so a copy of MainMenu would still refer to the
    // original's items. The tests build a fresh one for each case instead.
    std::vector<IMenuItem*> pointers;
};

TEST(MainMenuActivate, NoDiagram) {
    for (bool modified : {false, true}) {
        MainMenu menu;
        util.MainMenuActivate(FakeTabControl(0), menu.pointers, true, modified);
        // Item 0 follows the modified flag alone, with or without an open diagram.
        EXPECT_EQ(menu.items[0].enabled, modified);
        for (int i : {1, 2, 3, 4, 12, 13}) EXPECT_EQ(menu.items[i].enabled, false) << i;
        for (int i = 5; i <= 11; ++i) EXPECT_EQ(menu.items[i].visible, false) << i;
        for (auto& child : menu.items[12].children) EXPECT_EQ(child->visible, false);
    }
}

TEST(MainMenuActivate, OpenDiagramOnGridAndOtherTabs) {
    const struct {
        int tab;
        // Tabs 0 and 1 are the grid tabs; every other index tried, -1 included, must behave like a
        // tab without a grid.
        bool gridTab;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {-1, false}};
    for (const auto& c : cases) {
        MainMenu menu;
        util.MainMenuActivate(FakeTabControl(c.tab), menu.pointers, false, false);
        EXPECT_EQ(menu.items[0].enabled, false);
        for (int i : {1, 2, 3, 4, 13}) EXPECT_EQ(menu.items[i].enabled, true) << i;
        for (int i : {5, 6, 8, 9, 10}) EXPECT_EQ(menu.items[i].visible, c.gridTab) << c.tab << " item " << i;
        EXPECT_EQ(menu.items[7].visible, true);
        EXPECT_EQ(menu.items[11].visible, true);
        EXPECT_EQ(menu.items[12].enabled, c.gridTab);
        for (auto& child : menu.items[12].children) EXPECT_EQ(child->visible, c.gridTab);
        // Only the states of the table are touched.
        for (int i : {0, 1, 2, 3, 4, 12, 13}) EXPECT_FALSE(menu.items[i].visible.has_value()) << i;
        for (int i : {5, 6, 7, 8, 9, 10, 11}) EXPECT_FALSE(menu.items[i].enabled.has_value()) << i;
    }
}

// The list has two entries instead of fourteen and the second is null, so the helper has to check
// both length and pointer. Item 0 must still get its state.
TEST(MainMenuActivate, ShortListIsNotACrash) {
    FakeMenuItem first;
    std::vector<IMenuItem*> items = {&first, nullptr};
    util.MainMenuActivate(FakeTabControl(0), items, false, true);
    EXPECT_EQ(first.enabled, true);
}

TEST(ContextMenuOpening, VisibilityBySelectionCounts) {
    const struct {
        int stations, trains;
        // Items 0 to 2 follow the station count and items 3 to 11 the train count, so the row for
        // one of each is the union of the two single rows. Items 8 and 11 need exactly one train,
        // item 9 exactly two.
        const char* visible;  // one mark per item 0..11
    } cases[] = {
        {0, 0, "------------"},
        {1, 0, "XXX---------"},
        {2, 0, "X-----------"},
        {0, 1, "---XXX--X-XX"},
        {0, 2, "---XXXXX-XX-"},  // items 3 to 7, 9 and 10
        {0, 3, "---XXXXX--X-"},
        {1, 1, "XXXXXX--X-XX"},
    };
    for (const auto& c : cases) {
        FakeMenuItem items[12];
        std::vector<IMenuItem*> pointers;
        for (auto& i : items) pointers.push_back(&i);
        util.ContextMenuOpening(c.stations, c.trains, pointers);
        for (int i = 0; i < 12; ++i) {
            // An optional without a value equals neither true nor false, so a hidden item must
            // have been set to hidden explicitly.
            EXPECT_EQ(items[i].visible, c.visible[i] == 'X') << "s=" << c.stations << " t=" << c.trains << " item " << i;
            EXPECT_FALSE(items[i].enabled.has_value());
        }
    }
}

}  // namespace
