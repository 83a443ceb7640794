#include "runaudit/analyses/triproute.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

namespace {

// Gives the first match, or -1 when the name is absent; the comparisons further down let that -1
// count as a place before every real index.
int IndexIn(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A set of names for one route: open addressing over views of names that outlive it.
class NameSet {
public:
    // The size is a power of two, at least 16 and at least twice n, so that the mask can replace a
    // modulo: n = 20 needs 40 and gets 64. The table does not grow later, so n must be an upper
    // bound on the different names inserted.
    explicit NameSet(std::size_t n) {
        std::size_t capacity = 16;
        while (capacity < 2 * n) capacity <<= 1;
        slots_.resize(capacity);
        mask_ = capacity - 1;
    }
    // False when the name is there already.
    bool Insert(const std::string& name) {
        const std::string_view v(name);
        // Linear probing that wraps round through the mask. The loop has no end condition of its
        // own: it stops at an equal name or a free slot, and the half-empty table guarantees a
        // free slot.
        for (std::size_t i = std::hash<std::string_view>{}(v) & mask_;; i = (i + 1) & mask_) {
            if (!slots_[i]) {
                slots_[i] = &name;
                return true;
            }
            if (*slots_[i] == v) return false;
        }
    }

private:
    std::vector<const std::string*> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

void TripRoute::Initialize(const std::string& strStartStnName, const std::string& strEndStnName) {
    strStartStnName_ = strStartStnName;
    strEndStnName_ = strEndStnName;
    tripRouteItems_.clear();
    routeStations_.clear();
    routeStnNames_.clear();
    // Without this reset a second Initialize would leave the getter returning the list just
    // emptied above.
    bNamesCopied_ = false;
    InitializeRouteItems();
    CalculateRouteStationNames();
}

const std::vector<std::string>& TripRoute::GetRouteStationNames() const {
    // The first request follows the pointers, so the lines must still be unchanged by then; later
    // requests return the copies. Filling the cache writes mutable members although the method is
    // const.
    if (!bNamesCopied_) {
        routeStnNames_.clear();
        routeStnNames_.reserve(routeStations_.size());
        for (const std::string* name : routeStations_) routeStnNames_.push_back(*name);
        bNamesCopied_ = true;
    }
    return routeStnNames_;
}

// The line's end names are tested first because a branch's junction stations can lie outside its
// own station list. Between inner stations the order in the list decides: F at 2 and G at 5 read
// as down, while equal positions read as up.
bool TripRoute::GetIsDown(const LineInfo& line, const std::string& F, const std::string& G) {
    if (line.StartStnName() == F || line.EndStnName() == G) return true;
    if (line.StartStnName() == G || line.EndStnName() == F) return false;
    const auto& names = line.GetStationInfo().GetStationNames();
    return IndexIn(names, F) < IndexIn(names, G);
}

// Also -1 when there is no main line or the name is empty, so a result of 0 or more proves a
// junction on the main line.
int TripRoute::MainLinePosition(const std::string& name) const {
    const LineInfo* main = dgInfoIntfc_.GetLineInfo(0);
    if (!main || name.empty()) return -1;
    return IndexIn(main->GetStationInfo().GetStationNames(), name);
}

void TripRoute::InitializeRouteItems() {
    const int ls = dgInfoIntfc_.GetLineIDFromStationName(strStartStnName_);
    const int le = dgInfoIntfc_.GetLineIDFromStationName(strEndStnName_);
    const LineInfo* startLine = dgInfoIntfc_.GetLineInfo(ls);
    const LineInfo* endLine = dgInfoIntfc_.GetLineInfo(le);
    // No stretches are added for a station without a line, which leaves the station list empty
    // too.
    if (!startLine || !endLine) return;

    if (ls == le) {
        tripRouteItems_.emplace_back(GetIsDown(*startLine, strStartStnName_, strEndStnName_), ls, strStartStnName_,
                                     strEndStnName_);
        return;
    }
    if (ls == 0 || le == 0) {
        const LineInfo& branch = ls == 0 ? *endLine : *startLine;
        const int m = MainLinePosition(ls == 0 ? strStartStnName_ : strEndStnName_);
        const int s = MainLinePosition(branch.StartStnName());
        const int e = MainLinePosition(branch.EndStnName());
        // With both junctions on the main line, the position of the main-line station picks one.
        // For junctions at 5 and 9, a station at 3 uses the start junction (3 <= 5) and a station
        // at 7 the end junction.
        std::string x;
        // The main-line end may be a junction itself: the branch is entered (or left) right there.
        if (s >= 0 && e >= 0) x = m <= s ? branch.StartStnName() : branch.EndStnName();
        else if (s >= 0) x = branch.StartStnName();
        else if (e >= 0) x = branch.EndStnName();
        // A trip that starts at the junction has no first stretch to speak of; the branch stretch
        // gives the direction (a station compared with itself would always read as up).
        const bool down = ls == 0 && x == strStartStnName_ ? GetIsDown(*endLine, x, strEndStnName_)
                                                            : GetIsDown(*startLine, strStartStnName_, x);
        // Both stretches share one direction, because the walk appends for down and prepends for
        // up, and mixing the two would break the order of the list.
        tripRouteItems_.emplace_back(down, ls, strStartStnName_, x);
        tripRouteItems_.emplace_back(down, le, x, strEndStnName_);
        return;
    }
    // Both ends on branch lines: through the main line between their junctions.
    const int ss = MainLinePosition(startLine->StartStnName());
    const int se = MainLinePosition(startLine->EndStnName());
    const int es = MainLinePosition(endLine->StartStnName());
    const int ee = MainLinePosition(endLine->EndStnName());
    std::string x0, x1;
    // The start branch ends at or before the place where the other begins, so the trip runs down:
    // with se = 4 and es = 8 it leaves at 4 and enters at 8. The next case is the mirror image for
    // up trips.
    if (se <= es) {
        x0 = startLine->EndStnName();
        x1 = endLine->StartStnName();
    } else if (ss >= ee) {
        x0 = startLine->StartStnName();
        x1 = endLine->EndStnName();
    } else {
        // The branches overlap along the main line, for instance 3 to 9 against 5 to 12: neither 9
        // <= 5 nor 3 >= 12 holds, so no route is built.
        return;
    }
    const bool down = GetIsDown(*startLine, strStartStnName_, x0);
    tripRouteItems_.emplace_back(down, ls, strStartStnName_, x0);
    // Branches that meet at the same junction need no main-line stretch between them.
    if (x0 != x1) tripRouteItems_.emplace_back(down, 0, x0, x1);
    tripRouteItems_.emplace_back(down, le, x1, strEndStnName_);
}

void TripRoute::CalculateRouteStationNames() {
    // Names already in the route; they point into the lines, which outlive this call.
    std::size_t total = 0;
    // An upper bound for the set: every station of each stretch's line plus two possible
    // junctions.
    for (const TripRouteItem& item : tripRouteItems_)
        if (const LineInfo* line = dgInfoIntfc_.GetLineInfo(item.LineID()))
            total += line->GetStationInfo().GetStationNames().size() + 2;
    NameSet present(total);
    std::vector<const std::string*> ahead;
    for (const TripRouteItem& item : tripRouteItems_) {
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(item.LineID());
        if (!line) continue;
        // The line's stations, a branch with its junction stations at both ends.
        const std::vector<std::string>& own = line->GetStationInfo().GetStationNames();
        const bool bBranch = item.LineID() != 0;
        const std::string* first = bBranch && !line->StartStnName().empty() ? &line->StartStnName() : nullptr;
        const std::string* last = bBranch && !line->EndStnName().empty() ? &line->EndStnName() : nullptr;
        const std::size_t lead = first ? 1 : 0;
        const std::size_t count = lead + own.size() + (last ? 1 : 0);
        // Presents junction, own stations and junction as one sequence without copying: with three
        // own stations and both junctions, 0 is the first junction, 1 to 3 are the own stations
        // and 4 is the last junction. It must return a reference, since the addresses of these
        // strings are kept in the route.
        auto at = [&](std::size_t i) -> const std::string& {
            if (i < lead) return *first;
            return i - lead < own.size() ? own[i - lead] : *last;
        };
        // The value count means "not found"; a stretch whose start is not on its line is skipped
        // below.
        std::size_t from = count;
        for (std::size_t i = 0; i < count; ++i)
            if (at(i) == item.StartStnName()) {
                from = i;
                break;
            }
        if (from == count) continue;
        if (item.IsDown()) {
            for (std::size_t i = from; i < count; ++i) {
                const std::string& name = at(i);
                // A junction ends one stretch and starts the next, and the set keeps it from being
                // listed twice. The end test comes after the insertion so that the end station is
                // included.
                if (present.Insert(name)) routeStations_.push_back(&name);
                if (name == item.EndStnName()) break;
            }
        } else {
            // Walked backwards, each new station goes before the route so far: gathered first and
            // put in front at once.
            ahead.clear();
            // Visits from down to 0; testing before the decrement keeps the unsigned index from
            // wrapping.
            for (std::size_t i = from + 1; i-- > 0;) {
                const std::string& name = at(i);
                if (present.Insert(name)) ahead.push_back(&name);
                if (name == item.EndStnName()) break;
            }
            // Reversing the gathered names restores down order. After a stretch D, C, B the route
            // is B, C, D; a second stretch B, X drops the known B and gives X, B, C, D.
            routeStations_.insert(routeStations_.begin(), ahead.rbegin(), ahead.rend());
        }
    }
}

}  // namespace velmarik
