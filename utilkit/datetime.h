// Time values with .NET tick semantics: a DateTime is a signed count of 100 ns ticks since
// 0001-01-01 00:00:00 (the zero value is the empty time), a TimeSpan a signed count of ticks.
#pragma once

#include <compare>
#include <cstdint>

namespace velmarik {

// Represents time as 64-bit counts of 100 ns ticks, one type for lengths and one for points on the
// calendar. Each object holds a single number; constructors fold calendar and clock parts into it,
// and accessors derive the parts again by division and remainder. Dates pass through DaysFromCivil
// on the way in and Civil on the way out, so those two must stay exact inverses. Arithmetic and
// comparison work on the ticks alone, without time zones or range checks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // The parts need not be normalised: 0, 90, 0 gives the same span as 1, 30, 0. The 64-bit
    // constants make each product 64-bit.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // A fourth argument shifts the meaning of the first: (1, 2, 3) is 1 h 2 min 3 s, but (1, 2, 3,
    // 4) is 1 day 2 h 3 min 4 s.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                 seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan(t); }
    static constexpr TimeSpan FromDays(std::int64_t d) { return TimeSpan(d * TicksPerDay); }
    static constexpr TimeSpan FromHours(std::int64_t h) { return TimeSpan(h * TicksPerHour); }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return TimeSpan(m * TicksPerMinute); }
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s * TicksPerSecond); }
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components as .NET gives them: truncated towards zero, carrying the sign of the span.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // The remainder drops what the larger unit already counts: a span of 25 h 30 min has Days 1,
    // Hours 1 and Minutes 30, while TotalHours gives 25.5.
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) { ticks_ += o.ticks_; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan o) { ticks_ -= o.ticks_; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

// Ordering follows the ticks, so the empty time sorts before every later date.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    // A calendar date and time of day (proleptic Gregorian calendar, as .NET).
    constexpr DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0)
        : ticks_(DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
                 hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                 second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond) {}

    // The reference day on which every stored time of day lies.
    static constexpr DateTime ReferenceDay() { return DateTime(2009, 1, 1); }
    // h:m:s on the reference day.
    static constexpr DateTime OnReferenceDay(int hour, int minute, int second, int millisecond = 0) {
        return DateTime(2009, 1, 1, hour, minute, second, millisecond);
    }
    static constexpr DateTime Empty() { return DateTime(); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Midnight of 0001-01-01 has the same tick count and therefore also counts as empty.
    constexpr bool IsEmpty() const { return ticks_ == 0; }

    constexpr int Year() const { return Civil().year; }
    constexpr int Month() const { return Civil().month; }
    constexpr int Day() const { return Civil().day; }
    constexpr int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    constexpr int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    constexpr int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    constexpr int Millisecond() const {
        return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
    }
    // The date part (midnight of the same day) and the time of day.
    constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    constexpr DateTime operator+(TimeSpan d) const { return DateTime(ticks_ + d.Ticks()); }
    constexpr DateTime operator-(TimeSpan d) const { return DateTime(ticks_ - d.Ticks()); }
    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr DateTime& operator+=(TimeSpan d) { ticks_ += d.Ticks(); return *this; }
    constexpr DateTime& operator-=(TimeSpan d) { ticks_ -= d.Ticks(); return *this; }
    constexpr DateTime AddDays(int days) const { return *this + TimeSpan::FromDays(days); }
    constexpr auto operator<=>(const DateTime&) const = default;

    struct CivilDate { int year; int month; int day; };

    // Days since 0001-01-01 for a proleptic Gregorian date.
    static constexpr std::int64_t DaysFromCivil(int y, int m, int d) {
        // Shift to a year starting in March so that the leap day is last.
        std::int64_t yy = y - (m <= 2 ? 1 : 0);
        // Division truncates towards zero, so negative years are shifted by 399 first to get the
        // floor; yoe then stays within 0 to 399.
        const std::int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
        const std::int64_t yoe = yy - era * 400;
        // Numbers the months from March = 0 to February = 11; m must be 1 to 12.
        const std::int64_t mp = (m + 9) % 12;
        // The fraction yields the days before each month: 0 for March, 31 for April, 61 for May.
        // The day is not checked against the month's length, so January 32 counts as February 1.
        const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
        // The 400-year leap day needs no term here, since it is in the era length of 146097 days.
        // For 2009-01-01, era is 5, yoe 8 and doy 306, so doe is 3228 and the result 733407.
        const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // 0000-03-01 is day 0 of this count; 0001-01-01 is day 306.
        return era * 146097 + doe - 306;
    }

    constexpr CivilDate Civil() const {
        // Floors rather than truncates, so that one tick before the origin falls on the previous
        // day, December 31 of year 0.
        std::int64_t z = FloorDiv(ticks_, TimeSpan::TicksPerDay) + 306;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const std::int64_t doe = z - era * 146097;
        // Takes out the leap days before dividing by 365. The last term matters only on the era's
        // final day: 146096 gives 145999 / 365 = 399, where without it the year would come out as
        // 400.
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        // Inverts the month formula of DaysFromCivil: doy 306 gives 1532 / 153 = 10, which is
        // January.
        const std::int64_t mp = (5 * doy + 2) / 153;
        const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        // January and February belong to the March-based year that began in the previous calendar
        // year, so one is added back.
        const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
        return {y, m, d};
    }

private:
    static constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
    }
    std::int64_t ticks_ = 0;
};

static_assert(DateTime(1, 1, 1).Ticks() == 0);
// Checked at compile time: 733407 days times the ticks of a day. A slip in the calendar formula or
// its origin stops the build here.
static_assert(DateTime(2009, 1, 1).Ticks() == 633663648000000000LL);
static_assert(DateTime(2009, 1, 1).Civil().year == 2009);
// Day 366 of a leap year, late in the evening: the time of day must not push the date into
// January.
static_assert(DateTime(2008, 12, 31, 23, 0, 0).Day() == 31);

}  // namespace velmarik
