#include "runaudit/analyses/triproute.h"

#include <algorithm>
#include <unordered_set>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

namespace {

int IndexIn(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

void TripRoute::Initialize(const std::string& strStartStnName, const std::string& strEndStnName) {
    strStartStnName_ = strStartStnName;
    strEndStnName_ = strEndStnName;
    tripRouteItems_.clear();
    routeStnNames_.clear();
    InitializeRouteItems();
    CalculateRouteStationNames();
}

bool TripRoute::GetIsDown(const LineInfo& line, const std::string& F, const std::string& G) {
    if (line.StartStnName() == F || line.EndStnName() == G) return true;
    if (line.StartStnName() == G || line.EndStnName() == F) return false;
    const auto& names = line.GetStationInfo().GetStationNames();
    return IndexIn(names, F) < IndexIn(names, G);
}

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
        std::string x;
        // The main-line end may be a junction itself: the branch is entered (or left) right there.
        if (s >= 0 && e >= 0) x = m <= s ? branch.StartStnName() : branch.EndStnName();
        else if (s >= 0) x = branch.StartStnName();
        else if (e >= 0) x = branch.EndStnName();
        // A trip that starts at the junction has no first stretch to speak of; the branch stretch
        // gives the direction (a station compared with itself would always read as up).
        const bool down = ls == 0 && x == strStartStnName_ ? GetIsDown(*endLine, x, strEndStnName_)
                                                            : GetIsDown(*startLine, strStartStnName_, x);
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
    if (se <= es) {
        x0 = startLine->EndStnName();
        x1 = endLine->StartStnName();
    } else if (ss >= ee) {
        x0 = startLine->StartStnName();
        x1 = endLine->EndStnName();
    } else {
        return;
    }
    const bool down = GetIsDown(*startLine, strStartStnName_, x0);
    tripRouteItems_.emplace_back(down, ls, strStartStnName_, x0);
    if (x0 != x1) tripRouteItems_.emplace_back(down, 0, x0, x1);
    tripRouteItems_.emplace_back(down, le, x1, strEndStnName_);
}

void TripRoute::CalculateRouteStationNames() {
    std::unordered_set<std::string> present;
    for (const TripRouteItem& item : tripRouteItems_) {
        const LineInfo* line = dgInfoIntfc_.GetLineInfo(item.LineID());
        if (!line) continue;
        std::vector<std::string> names = line->GetStationInfo().GetStationNames();
        if (item.LineID() != 0) {
            if (!line->StartStnName().empty()) names.insert(names.begin(), line->StartStnName());
            if (!line->EndStnName().empty()) names.push_back(line->EndStnName());
        }
        const int from = IndexIn(names, item.StartStnName());
        if (from < 0) continue;
        if (item.IsDown()) {
            for (std::size_t i = static_cast<std::size_t>(from); i < names.size(); ++i) {
                if (present.insert(names[i]).second) routeStnNames_.push_back(names[i]);
                if (names[i] == item.EndStnName()) break;
            }
        } else {
            for (int i = from; i >= 0; --i) {
                const std::string& name = names[static_cast<std::size_t>(i)];
                if (present.insert(name).second) routeStnNames_.insert(routeStnNames_.begin(), name);
                if (name == item.EndStnName()) break;
            }
        }
    }
}

}  // namespace velmarik
