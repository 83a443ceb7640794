/*
 * Holds what has been worked out about one train's run: its end and middle stations and, keyed by
 * line ID, the junctions where it leaves for or comes from another line. The setters and Add
 * methods fill this in, and the queries then search it by line ID or by station name. Nothing is
 * worked out here, so the answers are only as current as the last filling.
 */
#include "chartcore/model/startstopstationsinfo.h"

#include <algorithm>

namespace velmarik {

namespace {

bool ContainsValue(const OrderedMap<int, std::string>& dic, const std::string& name) {
    return std::any_of(dic.begin(), dic.end(), [&](const auto& e) { return e.second == name; });
}

int FirstKeyOfValue(const OrderedMap<int, std::string>& dic, const std::string& name) {
    // The map is keyed by line ID, so a search by name walks the entries; if two lines share a
    // junction name, the first in map order wins.
    for (const auto& e : dic) {
        if (e.second == name) return e.first;
    }
    return -1;
}

}  // namespace

// Needed before the data is filled again: a second add for a line ID is ignored, so old junctions
// would otherwise stay.
void StartStopStationsInfo::ClearAllInfo() {
    strStartStnName_.clear();
    strEndStnName_.clear();
    strMiddleStartStnName_.clear();
    strMiddleEndStnName_.clear();
    toOtherStnNameDic_.clear();
    fromOtherStnNameDic_.clear();
    bIsMidnightTrain_ = false;
}

void StartStopStationsInfo::AddToOtherStationName(int nLineID, const std::string& name) {
    toOtherStnNameDic_.insert(nLineID, name);
}

void StartStopStationsInfo::AddFromOtherStationName(int nLineID, const std::string& name) {
    fromOtherStnNameDic_.insert(nLineID, name);
}

std::string StartStopStationsInfo::GetToOtherStationName(int nLineID) const {
    const std::string* name = toOtherStnNameDic_.find(nLineID);
    return name ? *name : std::string();
}

bool StartStopStationsInfo::ContainsThisToOtherStation(const std::string& name) const {
    return ContainsValue(toOtherStnNameDic_, name);
}

bool StartStopStationsInfo::ContainsThisFromOtherStation(const std::string& name) const {
    return ContainsValue(fromOtherStnNameDic_, name);
}

int StartStopStationsInfo::GetLineIDForThisToOtherStation(const std::string& name) const {
    return FirstKeyOfValue(toOtherStnNameDic_, name);
}

int StartStopStationsInfo::GetLineIDForThisFromOtherStation(const std::string& name) const {
    return FirstKeyOfValue(fromOtherStnNameDic_, name);
}

// A junction entry settles the question at once; otherwise one of the line's own stations must be
// the train's start or end. The middle stations are not considered.
bool StartStopStationsInfo::IsOnThisLine(int nLineID, const LineInfo& line) const {
    if (toOtherStnNameDic_.contains(nLineID) || fromOtherStnNameDic_.contains(nLineID)) return true;
    const auto& names = line.GetStationInfo().GetStationNames();
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return n == strStartStnName_ || n == strEndStnName_;
    });
}

}  // namespace velmarik
