// The small rules of the time lookup that every copy of it must share to give the same times: which
// entries count as stops or carry a passing time, and how an interpolated span is rounded.
#pragma once

#include <cstdint>

#include "chartcore/model/timetableitem.h"
#include "utilkit/datetime.h"

namespace velmarik::timelookup {

inline constexpr DateTime kReferenceDay = DateTime(2009, 1, 1);
inline constexpr DateTime kNextDay = DateTime(2009, 1, 2);

// Any entry that is not a passing entry counts as a stop.
inline bool IsStopEntry(const TimetableItem* item) { return item && !item->IsPassage(); }
inline bool IsPassingWithTime(const TimetableItem* item) {
    return item && item->IsPassage() && !item->Time().IsEmpty();
}
inline bool HasTime(const TimetableItem* item) { return item && !item->Time().IsEmpty(); }

// A duration of the given seconds rounded to the nearest millisecond, halves away from zero.
inline TimeSpan MillisecondsFromSeconds(double seconds) {
    const double millis = seconds * 1000.0;
    const auto rounded = static_cast<std::int64_t>(millis + (millis >= 0.0 ? 0.5 : -0.5));
    return TimeSpan(rounded * TimeSpan::TicksPerMillisecond);
}

// Results that an interpolation across midnight put on the day before or after come back onto
// the reference day; exactly 24:00 stays on the following day.
inline DateTime OntoReferenceDay(DateTime t) {
    if (t > kNextDay) return t - TimeSpan::FromDays(1);
    if (!t.IsEmpty() && t < kReferenceDay) return t + TimeSpan::FromDays(1);
    return t;
}

}  // namespace velmarik::timelookup
