// The station cache: for every line its station list framed by the junction stations at which a
// branch line meets the main line, all on the line's own distance scale.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"

namespace velmarik {

class TmpStationInfoItem {
public:
    TmpStationInfoItem(std::vector<std::string> stnNames, StationMap stnsDic)
        : stnNames_(std::move(stnNames)), stnsDic_(std::move(stnsDic)) {}
    const std::vector<std::string>& GetStationNames() const { return stnNames_; }
    int GetStationCount() const { return static_cast<int>(stnNames_.size()); }
    const StationMap& GetStationsDic() const { return stnsDic_; }
    void ClearAllInfo() {
        stnNames_.clear();
        stnsDic_.clear();
    }

private:
    std::vector<std::string> stnNames_;
    StationMap stnsDic_;
};

class TmpStationInfoMgmt {
public:
    void UpdateAllValues(const LineList& lines);
    void ClearAllInfo();
    // nullptr / -1 when the line ID is outside 0 to count-1.
    const std::vector<std::string>* GetStationNamesForThisLineID(int nLineID) const;
    int GetStationCountForThisLineID(int nLineID) const;
    const StationMap* GetStationsDicForThisLineID(int nLineID) const;
    int GetLineCount() const { return static_cast<int>(tmpStnInfoList_.size()); }

private:
    std::vector<TmpStationInfoItem> tmpStnInfoList_;
};

}  // namespace velmarik
