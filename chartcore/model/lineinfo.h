// One line: the main line (index 0 of the line list) or a branch line with its junctions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcore/model/stationinfo.h"

namespace velmarik {

class LineInfo {
public:
    const std::string& Name() const { return strName_; }
    void SetName(const std::string& v) { strName_ = v; }
    const std::string& StartStnName() const { return strStartStnName_; }
    void SetStartStnName(const std::string& v) { strStartStnName_ = v; }
    const std::string& EndStnName() const { return strEndStnName_; }
    void SetEndStnName(const std::string& v) { strEndStnName_ = v; }
    float StartDis() const { return fStartDis_; }
    void SetStartDis(float v) { fStartDis_ = v; }
    float EndDis() const { return fEndDis_; }
    void SetEndDis(float v) { fEndDis_ = v; }
    bool IsMainLine() const { return bIsMainLine_; }
    void SetIsMainLine(bool v) { bIsMainLine_ = v; }
    StationInfo& GetStationInfo() { return stationInfo_; }
    const StationInfo& GetStationInfo() const { return stationInfo_; }

    // Copies names, distances and the main-line flag and deep-copies the stations; nothing for null.
    void CopyAllItems(const LineInfo* other);

private:
    std::string strName_;
    std::string strStartStnName_;
    std::string strEndStnName_;
    float fStartDis_ = 0.0f;
    float fEndDis_ = 0.0f;
    bool bIsMainLine_ = false;
    StationInfo stationInfo_;
};

// The line list: index 0 is the main line, 1 and up the branch lines (the line ID).
using LineList = std::vector<std::unique_ptr<LineInfo>>;

}  // namespace velmarik
