// The stateless helpers every part of the system uses: time comparison and subtraction across
// midnight, earliest/latest of three, splitting a typed number, station index lookup, rectangles,
// the grid selection questions, and the rules of the host's menu states.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "utilkit/datetime.h"
#include "utilkit/ports/menuitem.h"
#include "utilkit/ports/timetablegrid.h"

namespace velmarik {

struct Point {
    int x = 0, y = 0;
};

struct Rectangle {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

class UtilKitInterface {
public:
    // Inline: the analyses ask it for nearly every pair of times they look at.
    bool CompareTimes(DateTime earliertime, DateTime latertime, bool bequal) const {
        constexpr DateTime k0 = DateTime::OnReferenceDay(0, 0, 0);
        constexpr DateTime k1 = DateTime::OnReferenceDay(1, 0, 0);
        constexpr DateTime k23 = DateTime::OnReferenceDay(23, 0, 0);
        constexpr DateTime k2359 = DateTime::OnReferenceDay(23, 59, 59);
        constexpr TimeSpan kDay = TimeSpan::FromDays(1);
        auto later = [bequal](DateTime a, DateTime b) { return bequal ? b >= a : b > a; };
        // Late evening followed by early morning: the morning belongs to the next day.
        if (earliertime > k23 && earliertime < k2359 && latertime >= k0 && latertime < k1)
            return later(earliertime, latertime + kDay);
        // Early morning followed by late evening: the evening belongs to the day before.
        if (earliertime >= k0 && earliertime < k1 && latertime >= k23 && latertime < k2359)
            return later(earliertime + kDay, latertime);
        return later(earliertime, latertime);
    }
    // A minus B, a day added when B is late in the evening and A early next morning. Inline, as
    // CompareTimes.
    TimeSpan SubtractTimes(DateTime A, DateTime B) const {
        if (B > DateTime::OnReferenceDay(20, 0, 0) && B <= DateTime::OnReferenceDay(23, 59, 59) &&
            A >= DateTime::OnReferenceDay(0, 0, 0) && A < DateTime::OnReferenceDay(3, 0, 0))
            return (A + TimeSpan::FromDays(1)) - B;
        return A - B;
    }
    DateTime GetEarliestTime(DateTime A, DateTime B, DateTime C) const;
    DateTime GetLatestTime(DateTime A, DateTime B, DateTime C) const;
    // hour, minute, second
    std::array<int, 3> SplitTimeValue(int nValue) const;
    int GetStationIDFromName(const std::string& stnname, const std::vector<std::string>& stnnames) const;
    Rectangle CreateRectangleFromPoints(Point p1, Point p2) const;
    bool IsHeaderSelected(const ITimetableGrid& grid) const;
    std::vector<int> GetSelectedTrainsIDList(bool bIsDown, const ITimetableGrid& grid) const;

    // Host menu states. The items are addressed by their position in the list.
    void MainMenuActivate(const ITabControl& tabControl, const std::vector<IMenuItem*>& items,
                          bool bNullInfo, bool bModified) const;
    void ContextMenuOpening(int nSelectedStationCount, int nSelectedTrainCount,
                            const std::vector<IMenuItem*>& items) const;
};

}  // namespace velmarik
