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
    bool CompareTimes(DateTime earliertime, DateTime latertime, bool bequal) const;
    TimeSpan SubtractTimes(DateTime A, DateTime B) const;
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
