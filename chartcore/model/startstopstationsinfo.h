// A train's derived first, last and middle stations, its junctions and its midnight flag.
// Start and end refer to line order, not to travel order.
#pragma once

#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "utilkit/orderedmap.h"

namespace velmarik {

class StartStopStationsInfo {
public:
    const std::string& StartStnName() const { return strStartStnName_; }
    void SetStartStnName(const std::string& v) { strStartStnName_ = v; }
    const std::string& EndStnName() const { return strEndStnName_; }
    void SetEndStnName(const std::string& v) { strEndStnName_ = v; }
    const std::string& MiddleStartStnName() const { return strMiddleStartStnName_; }
    void SetMiddleStartStnName(const std::string& v) { strMiddleStartStnName_ = v; }
    const std::string& MiddleEndStnName() const { return strMiddleEndStnName_; }
    void SetMiddleEndStnName(const std::string& v) { strMiddleEndStnName_ = v; }
    bool IsMidnightTrain() const { return bIsMidnightTrain_; }
    void SetIsMidnightTrain(bool v) { bIsMidnightTrain_ = v; }

    void ClearAllInfo();
    // A line ID may be added once; a second add is ignored.
    void AddToOtherStationName(int nLineID, const std::string& name);
    void AddFromOtherStationName(int nLineID, const std::string& name);
    // The junction name, or empty text.
    std::string GetToOtherStationName(int nLineID) const;
    bool ContainsThisToOtherStation(const std::string& name) const;
    bool ContainsThisFromOtherStation(const std::string& name) const;
    int GetLineIDForThisToOtherStation(const std::string& name) const;
    int GetLineIDForThisFromOtherStation(const std::string& name) const;
    bool IsOnThisLine(int nLineID, const LineInfo& line) const;

    const OrderedMap<int, std::string>& ToOtherStnNameDic() const { return toOtherStnNameDic_; }
    const OrderedMap<int, std::string>& FromOtherStnNameDic() const { return fromOtherStnNameDic_; }

private:
    std::string strStartStnName_;
    std::string strEndStnName_;
    std::string strMiddleStartStnName_;
    std::string strMiddleEndStnName_;
    OrderedMap<int, std::string> toOtherStnNameDic_;
    OrderedMap<int, std::string> fromOtherStnNameDic_;
    bool bIsMidnightTrain_ = false;
};

}  // namespace velmarik
