// The two timetable display options.
#pragma once

namespace velmarik {

class TimetableSetting {
public:
    TimetableSetting() = default;
    TimetableSetting(bool operationalstoptype, bool seconddisplaytype)
        : operationalstoptype_(operationalstoptype), seconddisplaytype_(seconddisplaytype) {}

    // true: operational stops show the passing mark; false: their times in parentheses.
    bool OperationalStopType() const { return operationalstoptype_; }
    void SetOperationalStopType(bool v) { operationalstoptype_ = v; }
    bool SecondDisplayType() const { return seconddisplaytype_; }
    void SetSecondDisplayType(bool v) { seconddisplaytype_ = v; }

private:
    bool operationalstoptype_ = true;
    bool seconddisplaytype_ = false;
};

}  // namespace velmarik
