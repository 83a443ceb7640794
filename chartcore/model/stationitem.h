// One station of one line.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "chartcore/model/diagramenums.h"

namespace velmarik {

class StationItem {
public:
    StationItem() = default;
    StationItem(std::string name, float distance, bool arrival, bool departure, LineType lntype,
                StationType stntype, std::string drawingPath)
        : name_(std::move(name)), distance_(distance), arr_(arrival), dpt_(departure),
          lntype_(lntype), stntype_(stntype), strLinkedDrawingPath_(std::move(drawingPath)) {}

    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    float Distance() const { return distance_; }
    void SetDistance(float v) { distance_ = v; }
    bool Arrival() const { return arr_; }
    void SetArrival(bool v) { arr_ = v; }
    bool Departure() const { return dpt_; }
    void SetDeparture(bool v) { dpt_ = v; }
    LineType LnType() const { return lntype_; }
    void SetLnType(LineType v) { lntype_ = v; }
    StationType StnType() const { return stntype_; }
    void SetStnType(StationType v) { stntype_ = v; }
    const std::string& LinkedDrawingPath() const { return strLinkedDrawingPath_; }
    void SetLinkedDrawingPath(const std::string& v) { strLinkedDrawingPath_ = v; }

    // A station with both an arrival and a departure row holds the two times apart.
    bool IsTwoRowStation() const { return arr_ && dpt_; }

    void CopyAllItems(const StationItem& item) { *this = item; }

    friend bool operator==(const StationItem&, const StationItem&) = default;

private:
    std::string name_;
    float distance_ = 0.0f;
    bool arr_ = false;
    bool dpt_ = true;
    LineType lntype_ = LineType::NarrowSolid;
    StationType stntype_ = StationType::NormalStationType;
    std::string strLinkedDrawingPath_;
};

// Station name to station record. The records are shared between a line's own list and the
// station cache, which frames branch lines with stand-alone junction records.
using StationMap = std::unordered_map<std::string, std::shared_ptr<StationItem>>;

}  // namespace velmarik
