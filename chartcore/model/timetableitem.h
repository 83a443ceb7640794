// One train's entry at one station: departure (or passing) time, stop duration and stop kind.
// The arrival is always time - stptime; a stop across midnight has a negative stop time.
#pragma once

#include <string>

#include "chartcore/model/diagramenums.h"
#include "utilkit/datetime.h"

namespace velmarik {

class TimetableItem {
public:
    TimetableItem() = default;
    TimetableItem(std::string stnname, DateTime time, TimeSpan stptime, StopType stptype)
        : stnname_(std::move(stnname)), time_(time), stptime_(stptime), stptype_(stptype) {}

    const std::string& StationName() const { return stnname_; }
    void SetStationName(const std::string& v) { stnname_ = v; }
    DateTime Time() const { return time_; }
    void SetTime(DateTime v) { time_ = v; }
    TimeSpan StpTime() const { return stptime_; }
    void SetStpTime(TimeSpan v) { stptime_ = v; }
    StopType StpType() const { return stptype_; }
    void SetStpType(StopType v) { stptype_ = v; }
    // An entry without a time has no arrival either (the stop time alone would give a value
    // before year 1).
    DateTime ArrivalTime() const { return time_.IsEmpty() ? time_ : time_ - stptime_; }

    void SetNormalStop() { stptype_ = StopType::NormalStopType; }
    void SetOperationalStop() { stptype_ = StopType::OperationalStopType; }
    void SetPassage();
    bool IsNormalStop() const { return stptype_ == StopType::NormalStopType; }
    bool IsOperationalStop() const { return stptype_ == StopType::OperationalStopType; }
    bool IsPassage() const { return stptype_ == StopType::PassageType; }
    void ClearTime();
    // Whole-train moves of this entry's time, folding back once onto the reference day.
    void SetTimeUp(int h, int m, int s);
    void SetTimeDown(int h, int m, int s);
    // Brings an arrival that a move pushed off the reference day back by a day through the stop
    // time, while the departure lies on the reference day (a stop across midnight then has a
    // negative stop time, as entered stops do).
    void KeepArrivalOnReferenceDay();

    friend bool operator==(const TimetableItem&, const TimetableItem&) = default;

private:
    std::string stnname_;
    DateTime time_;
    TimeSpan stptime_;
    StopType stptype_ = StopType::NormalStopType;
};

}  // namespace velmarik
