/*
 * Picks the earliest or latest of three times, splits typed numbers, looks up stations, builds
 * rectangles, and turns grid selections and document state into train indices and menu states. The
 * methods keep no state, so they can be called in any order. Both three-way time choices rest on
 * CompareTimes and so share its midnight rule, while both menu methods go through WithItem, which
 * lets a host pass a shorter list.
 */
#include "utilkit/utilkitinterface.h"

#include <algorithm>

namespace velmarik {
namespace {

// Sets a state of item i when the host passed it; a shorter list or a missing item is skipped.
template <typename Set>
void WithItem(const std::vector<IMenuItem*>& items, std::size_t i, Set set) {
    if (i < items.size() && items[i] != nullptr) set(*items[i]);
}

}  // namespace

// Two strict comparisons settle it. With 23:30, 0:10 and 0:20 the result is 23:30, because
// CompareTimes moves the early times to the next day.
DateTime UtilKitInterface::GetEarliestTime(DateTime A, DateTime B, DateTime C) const {
    if (CompareTimes(A, B, false)) return CompareTimes(A, C, false) ? A : C;
    return CompareTimes(C, B, false) ? C : B;
}

DateTime UtilKitInterface::GetLatestTime(DateTime A, DateTime B, DateTime C) const {
    if (CompareTimes(B, A, false)) return CompareTimes(C, A, false) ? A : C;
    return CompareTimes(B, C, false) ? C : B;
}

// Below 10000 the number is read as hour and minute: 605 gives 6, 5, 0, and 60530 gives 6, 5, 30.
// Ranges are not checked, so 1275 gives minute 75.
std::array<int, 3> UtilKitInterface::SplitTimeValue(int nValue) const {
    if (nValue < 10000) return {nValue / 100, nValue % 100, 0};
    return {nValue / 10000, (nValue % 10000) / 100, nValue % 100};
}

// The match is exact, and the first of several equal names wins; -1 means not found.
int UtilKitInterface::GetStationIDFromName(const std::string& stnname, const std::vector<std::string>& stnnames) const {
    const auto it = std::find(stnnames.begin(), stnnames.end(), stnname);
    return it == stnnames.end() ? -1 : static_cast<int>(it - stnnames.begin());
}

// The corners may come in any order: (5,8) and (2,10) give left 2, top 8, width 3, height 2.
Rectangle UtilKitInterface::CreateRectangleFromPoints(Point p1, Point p2) const {
    const int left = std::min(p1.x, p2.x);
    const int top = std::min(p1.y, p2.y);
    return Rectangle{left, top, std::max(p1.x, p2.x) - left, std::max(p1.y, p2.y) - top};
}

bool UtilKitInterface::IsHeaderSelected(const ITimetableGrid& grid) const {
    for (const GridCell& c : grid.SelectedCells())
        if (c.column >= 0 && c.column <= 2) return true;
    return false;
}

std::vector<int> UtilKitInterface::GetSelectedTrainsIDList(bool /*bIsDown*/, const ITimetableGrid& grid) const {
    std::vector<int> ids;
    for (const GridCell& c : grid.SelectedCells())
        // Cells of the row-label columns are no train; they never yield a negative index.
        if (c.column >= 3) ids.push_back(c.column - 3);
    // Several selected cells can share a column, and unique drops only adjacent repeats, so the
    // sort must come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void UtilKitInterface::MainMenuActivate(const ITabControl& tabControl, const std::vector<IMenuItem*>& items,
                                        bool bNullInfo, bool bModified) const {
    const bool open = !bNullInfo;
    const int tab = tabControl.SelectedIndex();
    const bool gridTabOpen = (tab == 0 || tab == 1) && open;
    const auto enable = [&](std::size_t i, bool v) { WithItem(items, i, [v](IMenuItem& m) { m.SetEnabled(v); }); };
    const auto show = [&](std::size_t i, bool v) { WithItem(items, i, [v](IMenuItem& m) { m.SetVisible(v); }); };

    enable(0, bModified);
    for (std::size_t i = 1; i <= 4; ++i) enable(i, open);
    show(5, gridTabOpen);
    show(6, gridTabOpen);
    show(7, open);
    for (std::size_t i = 8; i <= 10; ++i) show(i, gridTabOpen);
    show(11, open);
    enable(12, gridTabOpen);
    // Disabling item 12 does not hide its sub-items, so their visibility is set separately.
    WithItem(items, 12, [&](IMenuItem& m) {
        for (IMenuItem* sub : m.DropDownItems())
            if (sub != nullptr) sub->SetVisible(gridTabOpen);
    });
    enable(13, open);
}

void UtilKitInterface::ContextMenuOpening(int nSelectedStationCount, int nSelectedTrainCount,
                                          const std::vector<IMenuItem*>& items) const {
    const int s = nSelectedStationCount;
    const int t = nSelectedTrainCount;
    // The position in this array is the item's position in the list. One station and two trains
    // show everything except items 8 and 11.
    const bool visible[12] = {s > 0, s == 1, s == 1, t > 0, t > 0, t > 0, t >= 2, t >= 2, t == 1, t == 2, t >= 1, t == 1};
    for (std::size_t i = 0; i < 12; ++i) WithItem(items, i, [&](IMenuItem& m) { m.SetVisible(visible[i]); });
}

}  // namespace velmarik
