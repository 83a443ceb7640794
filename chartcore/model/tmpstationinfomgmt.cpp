/*
 * Builds, for each line, a list of station names and a map of records that also cover the
 * junctions at its two ends. UpdateAllValues rebuilds the whole cache, and the getters read from
 * it by line ID. Stations added to or removed from a line later do not show until the next
 * rebuild. Pointers returned by the getters must not be kept across a rebuild or a clear.
 */
#include "chartcore/model/tmpstationinfomgmt.h"

#include <memory>

namespace velmarik {

void TmpStationInfoMgmt::UpdateAllValues(const LineList& lines) {
    tmpStnInfoList_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineInfo* line = lines[i].get();
        if (line == nullptr) continue;
        const StationInfo& info = line->GetStationInfo();
        std::vector<std::string> names;
        names.reserve(info.GetStationNames().size() + 2);
        StationMap dic = info.GetStations();  // the records are shared, not copied
        // The first line is taken over unframed. A later line with stations A and B, start
        // junction X and end junction Y becomes X, A, B, Y, with a count of 4; an empty junction
        // name adds nothing.
        if (i >= 1 && !line->StartStnName().empty()) {
            names.push_back(line->StartStnName());
            // The junction gets a record of its own with just name and distance set; the other
            // fields keep their defaults, such as departure row only.
            auto junction = std::make_shared<StationItem>();
            junction->SetName(line->StartStnName());
            junction->SetDistance(line->StartDis());
            // Only the copied map changes here, so a record of the same name in the line's own map
            // stays as it is.
            dic[line->StartStnName()] = std::move(junction);
        }
        names.insert(names.end(), info.GetStationNames().begin(), info.GetStationNames().end());
        if (i >= 1 && !line->EndStnName().empty()) {
            names.push_back(line->EndStnName());
            auto junction = std::make_shared<StationItem>();
            junction->SetName(line->EndStnName());
            junction->SetDistance(line->EndDis());
            dic[line->EndStnName()] = std::move(junction);
        }
        tmpStnInfoList_.emplace_back(std::move(names), std::move(dic));
    }
}

void TmpStationInfoMgmt::ClearAllInfo() {
    for (TmpStationInfoItem& item : tmpStnInfoList_) item.ClearAllInfo();
    tmpStnInfoList_.clear();
}

const std::vector<std::string>* TmpStationInfoMgmt::GetStationNamesForThisLineID(int nLineID) const {
    // Before the first rebuild the count is 0, so any ID gives nullptr.
    if (nLineID < 0 || nLineID >= GetLineCount()) return nullptr;
    return &tmpStnInfoList_[static_cast<std::size_t>(nLineID)].GetStationNames();
}

int TmpStationInfoMgmt::GetStationCountForThisLineID(int nLineID) const {
    if (nLineID < 0 || nLineID >= GetLineCount()) return -1;
    return tmpStnInfoList_[static_cast<std::size_t>(nLineID)].GetStationCount();
}

const StationMap* TmpStationInfoMgmt::GetStationsDicForThisLineID(int nLineID) const {
    if (nLineID < 0 || nLineID >= GetLineCount()) return nullptr;
    return &tmpStnInfoList_[static_cast<std::size_t>(nLineID)].GetStationsDic();
}

}  // namespace velmarik
