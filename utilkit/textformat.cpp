#include "utilkit/textformat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace velmarik::textformat {
namespace {

// Blanks as the platform's number parsers skip them: tab, line feed, vertical tab, form feed,
// carriage return and space.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendTwoDigits(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + v / 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// The decimal digits of |value| (finite, non-zero) with `precision` significant digits, and the
// exponent of the first digit. The digits come from the correctly rounded expansion.
struct Digits {
    std::string digits;  // no leading zero
    int exponent = 0;    // value = 0.d1d2... * 10^(exponent + 1)
};

void StripTrailingZeros(std::string& digits);

Digits SignificantDigits(double magnitude, int precision) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
    Digits d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits.push_back(*p);
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

// The exact decimal expansion of |value| (finite, non-zero): every binary fraction ends within
// 1074 decimal places, so 800 significant digits hold all of it for any double.
Digits ExactDigits(double magnitude) {
    std::vector<char> buf(840);
    std::snprintf(buf.data(), buf.size(), "%.*e", 799, magnitude);
    Digits d;
    const char* p = buf.data();
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits.push_back(*p);
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    StripTrailingZeros(d.digits);
    return d;
}

// Rounds a digit string half away from zero so that `keep` digits remain; the exponent moves up
// when the rounding carries out of the first digit. `keep` may be 0 (round to the next power of
// ten or to nothing).
void RoundHalfAwayFromZero(Digits& d, int keep) {
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (d.digits[i] == '9') {
            d.digits[i] = '0';
        } else {
            ++d.digits[i];
            break;
        }
    }
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.resize(keep == 0 ? 1 : keep);
        ++d.exponent;
    }
}

void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

// .NET "G<precision>": round to that many significant digits (half away from zero), drop
// trailing zeros, and use the exponent form when the exponent is at least the precision or below
// -4 (1E+07, 1E-05; 0.0001 stays fixed).
std::string General(double value, int precision, int sourceDigits) {
    if (auto s = NonFinite(value)) return *s;
    if (value == 0) return "0";
    // The rounding decision needs more digits than are kept; take the expansion well beyond.
    Digits d = SignificantDigits(std::fabs(value), sourceDigits);
    RoundHalfAwayFromZero(d, precision);
    StripTrailingZeros(d.digits);
    if (d.digits.empty()) return "0";
    std::string out;
    if (value < 0) out.push_back('-');
    const int e = d.exponent;
    const int n = static_cast<int>(d.digits.size());
    if (e >= precision || e < -4) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        const int ae = e < 0 ? -e : e;
        if (ae < 10) out.push_back('0');
        out += std::to_string(ae);
        return out;
    }
    if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += d.digits;
        return out;
    }
    if (n <= e + 1) {
        out += d.digits;
        out.append(static_cast<std::size_t>(e + 1 - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(e + 1), std::string::npos);
    }
    return out;
}

// Fixed-point: the value is taken to `valueDigits` significant digits (0: its exact expansion),
// and that decimal value is rounded half away from zero to `decimals`. A result that rounds to
// zero carries no minus sign.
std::string Fixed(double value, int decimals, int valueDigits) {
    if (auto s = NonFinite(value)) return *s;
    if (decimals < 0) decimals = 0;
    Digits d;
    if (value != 0) {
        d = valueDigits > 0 ? SignificantDigits(std::fabs(value), valueDigits) : ExactDigits(std::fabs(value));
        RoundHalfAwayFromZero(d, d.exponent + 1 + decimals);
        StripTrailingZeros(d.digits);
    }
    std::string out;
    if (value < 0 && !d.digits.empty()) out.push_back('-');
    const int scale = d.exponent + 1;  // digits before the point
    const int n = static_cast<int>(d.digits.size());
    auto digitAt = [&](int i) { return (i >= 0 && i < n) ? d.digits[i] : '0'; };
    if (d.digits.empty() || scale <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < scale; ++i) out.push_back(digitAt(i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int j = 0; j < decimals; ++j) out.push_back(digitAt(scale + j));
    }
    return out;
}

// Reads 1..maxDigits ASCII digits at s[pos]; advances pos.
std::optional<int> ReadNumber(std::string_view s, std::size_t& pos, std::size_t maxDigits) {
    std::size_t start = pos;
    long long v = 0;
    while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxDigits) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start || (pos < s.size() && IsDigit(s[pos]))) return std::nullopt;
    return static_cast<int>(v);
}

// A fraction of 1 to 7 digits after a point, as ticks.
std::optional<std::int64_t> ReadFraction(std::string_view s, std::size_t& pos) {
    std::size_t start = pos;
    std::int64_t v = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        if (pos - start >= 7) return std::nullopt;
        v = v * 10 + (s[pos] - '0');
        ++pos;
    }
    const std::size_t len = pos - start;
    if (len == 0) return std::nullopt;
    for (std::size_t i = len; i < 7; ++i) v *= 10;
    return v;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// "H:mm[:ss[.fffffff]]" from pos to the end; hour 0-23, minute and second 0-59.
std::optional<std::int64_t> ReadTimeOfDay(std::string_view s, std::size_t pos) {
    auto h = ReadNumber(s, pos, 2);
    if (!h || pos >= s.size() || s[pos] != ':') return std::nullopt;
    ++pos;
    auto m = ReadNumber(s, pos, 2);
    if (!m) return std::nullopt;
    int sec = 0;
    std::int64_t frac = 0;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        auto sv = ReadNumber(s, pos, 2);
        if (!sv) return std::nullopt;
        sec = *sv;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            auto f = ReadFraction(s, pos);
            if (!f) return std::nullopt;
            frac = *f;
        }
    }
    if (pos != s.size() || *h > 23 || *m > 59 || sec > 59) return std::nullopt;
    return *h * TimeSpan::TicksPerHour + *m * TimeSpan::TicksPerMinute + sec * TimeSpan::TicksPerSecond + frac;
}

template <typename T>
std::optional<T> ParseSignedInteger(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    using U = std::make_unsigned_t<T>;
    const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1
                             : static_cast<U>(std::numeric_limits<T>::max());
    U v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        const U digit = static_cast<U>(c - '0');
        if (v > (limit - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    if (negative) return static_cast<T>(0 - v);
    return static_cast<T>(v);
}

// Checks the invariant number form "[sign]digits[.digits][(e|E)[sign]digits]" (at least one
// mantissa digit) and returns it without blanks and without a leading '+', or nullopt.
std::optional<std::string> CleanFloatText(std::string_view text, int& magnitude) {
    std::string_view s = TrimBlanks(text);
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    int intDigits = 0, fracDigits = 0, significantBeforePoint = 0, leadingFracZeros = 0;
    bool seenNonZero = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        out.push_back(s[i]);
        ++intDigits;
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++significantBeforePoint;
    }
    if (i < s.size() && s[i] == '.') {
        out.push_back('.');
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            ++fracDigits;
            if (s[i] != '0') seenNonZero = true;
            if (!seenNonZero) ++leadingFracZeros;
        }
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            if (negExp) out.push_back('-');
            ++i;
        }
        std::size_t expStart = i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (i == expStart) return std::nullopt;
        if (negExp) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    // Decimal magnitude of the first significant digit, to tell overflow from underflow.
    magnitude = static_cast<int>(
        (significantBeforePoint > 0 ? significantBeforePoint : -leadingFracZeros) + exponent);
    return out;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    int magnitude = 0;
    auto clean = CleanFloatText(text, magnitude);
    if (!clean) return std::nullopt;
    T v{};
    const char* b = clean->data();
    const char* e = b + clean->size();
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to hold becomes zero, as the platform does; too large fails.
        if (magnitude > 0) return std::nullopt;
        return (*clean)[0] == '-' ? -T(0) : T(0);
    }
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Digits taken from the exact expansion before rounding to the kept precision; the decision
// digit is then exact for every practical value.
constexpr int kRoundingDigits = 50;

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string FormatGeneral(float value) { return General(static_cast<double>(value), 7, kRoundingDigits); }
std::string FormatGeneral(double value) { return General(value, 15, kRoundingDigits); }

std::string FormatFixed(double value, int decimals) { return Fixed(value, decimals, 15); }
// A single-precision value is rounded once, from its exact value: 743.80047607f is 743.800, where
// going through its seven-digit form (743.8005) first would give 743.801.
std::string FormatFixed(float value, int decimals) { return Fixed(static_cast<double>(value), decimals, 0); }

std::string FormatInt(long long value) { return std::to_string(value); }
std::string FormatBool(bool value) { return value ? "True" : "False"; }

void AppendDocumentDateTime(std::string& out, DateTime value) {
    const auto c = value.Civil();
    // Every time in a diagram falls here; a document holds a great many of them, so they are
    // written digit by digit rather than through the general formatter.
    if (value.Ticks() >= 0 && c.year <= 9999) {
        char buf[19];
        char* p = buf;
        const auto two = [&p](int v) {
            *p++ = static_cast<char>('0' + v / 10);
            *p++ = static_cast<char>('0' + v % 10);
        };
        two(c.year / 100);
        two(c.year % 100);
        *p++ = '/';
        two(c.month);
        *p++ = '/';
        two(c.day);
        *p++ = ' ';
        const int hour = value.Hour();
        if (hour >= 10) *p++ = static_cast<char>('0' + hour / 10);
        *p++ = static_cast<char>('0' + hour % 10);
        *p++ = ':';
        two(value.Minute());
        *p++ = ':';
        two(value.Second());
        out.append(buf, static_cast<std::size_t>(p - buf));
        return;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", c.year, c.month, c.day, value.Hour(),
                  value.Minute(), value.Second());
    out += buf;
}

std::string FormatDocumentDateTime(DateTime value) {
    std::string out;
    AppendDocumentDateTime(out, value);
    return out;
}

namespace {

// The value of the two digits at s[at], or -1.
int TwoDigitsAt(std::string_view s, std::size_t at) {
    if (!IsDigit(s[at]) || !IsDigit(s[at + 1])) return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// The form every written document holds, "2009/01/01 6:05:00" (hour of one or two digits), read
// without the general path; anything else gives nullopt and is left to it.
std::optional<DateTime> ReadWrittenDateTime(std::string_view s) {
    if (s.size() != 18 && s.size() != 19) return std::nullopt;
    const std::size_t h = 11;
    const std::size_t m = s.size() - 5;
    if (s[4] != '/' || s[7] != '/' || s[10] != ' ' || s[m - 1] != ':' || s[m + 2] != ':') return std::nullopt;
    const int y1 = TwoDigitsAt(s, 0);
    const int y2 = TwoDigitsAt(s, 2);
    const int month = TwoDigitsAt(s, 5);
    const int day = TwoDigitsAt(s, 8);
    const int hour = s.size() == 19 ? TwoDigitsAt(s, h) : (IsDigit(s[h]) ? s[h] - '0' : -1);
    const int minute = TwoDigitsAt(s, m);
    const int second = TwoDigitsAt(s, m + 3);
    if (y1 < 0 || y2 < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    const int year = y1 * 100 + y2;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    return DateTime(year, month, day) + TimeSpan(hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                                                 second * TimeSpan::TicksPerSecond);
}

}  // namespace

std::optional<DateTime> ParseDocumentDateTime(std::string_view text) {
    if (std::optional<DateTime> written = ReadWrittenDateTime(text)) return written;
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return std::nullopt;
    std::size_t pos = 0;
    // A time of day alone lies on the reference day.
    {
        std::size_t p = 0;
        while (p < s.size() && IsDigit(s[p])) ++p;
        if (p < s.size() && s[p] == ':') {
            auto tod = ReadTimeOfDay(s, 0);
            if (!tod) return std::nullopt;
            return DateTime::ReferenceDay() + TimeSpan(*tod);
        }
    }
    auto y = ReadNumber(s, pos, 4);
    if (!y || pos >= s.size() || (s[pos] != '/' && s[pos] != '-')) return std::nullopt;
    const char sep = s[pos++];
    auto mo = ReadNumber(s, pos, 2);
    if (!mo || pos >= s.size() || s[pos] != sep) return std::nullopt;
    ++pos;
    auto d = ReadNumber(s, pos, 2);
    if (!d) return std::nullopt;
    if (*y < 1 || *mo < 1 || *mo > 12 || *d < 1 || *d > DaysInMonth(*y, *mo)) return std::nullopt;
    const DateTime date(*y, *mo, *d);
    if (pos == s.size()) return date;
    if (s[pos] == 'T') {
        ++pos;
    } else {
        if (!IsBlank(s[pos])) return std::nullopt;
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
    }
    auto tod = ReadTimeOfDay(s, pos);
    if (!tod) return std::nullopt;
    return date + TimeSpan(*tod);
}

std::string FormatDuration(TimeSpan value) {
    const std::int64_t t = value.Ticks();
    const bool negative = t < 0;
    const std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
    const std::uint64_t perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const std::uint64_t days = u / perDay;
    std::uint64_t rest = u % perDay;
    const int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    rest %= TimeSpan::TicksPerHour;
    const int minutes = static_cast<int>(rest / TimeSpan::TicksPerMinute);
    rest %= TimeSpan::TicksPerMinute;
    const int seconds = static_cast<int>(rest / TimeSpan::TicksPerSecond);
    const std::uint64_t fraction = rest % TimeSpan::TicksPerSecond;
    std::string out;
    if (negative) out.push_back('-');
    if (days > 0) {
        out += std::to_string(days);
        out.push_back('.');
    }
    AppendTwoDigits(out, hours);
    out.push_back(':');
    AppendTwoDigits(out, minutes);
    out.push_back(':');
    AppendTwoDigits(out, seconds);
    if (fraction > 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(fraction));
        out += buf;
    }
    return out;
}

std::optional<TimeSpan> ParseDuration(std::string_view text) {
    // The form every written document holds, "00:01:30", read without the general path.
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
        const int hours = TwoDigitsAt(text, 0);
        const int minutes = TwoDigitsAt(text, 3);
        const int seconds = TwoDigitsAt(text, 6);
        if (hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59) {
            return TimeSpan(hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
                            seconds * TimeSpan::TicksPerSecond);
        }
    }
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // The largest day count a span holds.
    constexpr std::int64_t maxDays = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerDay;
    std::size_t pos = 0;
    std::int64_t days = 0;
    const std::size_t colon = s.find(':');
    const std::size_t point = s.find('.');
    const bool hasDays = colon == std::string_view::npos || (point != std::string_view::npos && point < colon);
    if (hasDays) {
        std::size_t start = pos;
        while (pos < s.size() && IsDigit(s[pos])) {
            days = days * 10 + (s[pos] - '0');
            if (days > maxDays) return std::nullopt;
            ++pos;
        }
        if (pos == start) return std::nullopt;
        if (colon == std::string_view::npos) {
            if (pos != s.size()) return std::nullopt;
            const TimeSpan span = TimeSpan::FromDays(days);
            return negative ? -span : span;
        }
        if (s[pos] != '.') return std::nullopt;
        ++pos;
    }
    const auto timeOfDay = ReadTimeOfDay(s, pos);
    if (!timeOfDay) return std::nullopt;
    // In unsigned ticks, so that the most negative span reads back too.
    const std::uint64_t total =
        static_cast<std::uint64_t>(days) * TimeSpan::TicksPerDay + static_cast<std::uint64_t>(*timeOfDay);
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (total > limit) return std::nullopt;
    return TimeSpan(negative ? static_cast<std::int64_t>(0 - total) : static_cast<std::int64_t>(total));
}

std::string FormatCellTime(DateTime value, bool withSeconds) {
    std::string out = std::to_string(value.Hour());
    AppendTwoDigits(out, value.Minute());
    if (withSeconds) {
        out.push_back('-');
        AppendTwoDigits(out, value.Second());
    }
    return out;
}

std::string FormatCellTimeInParentheses(DateTime value, bool withSeconds) {
    if (value.IsEmpty()) return std::string(NoTimeInParentheses);
    return "(" + FormatCellTime(value, withSeconds) + ")";
}

std::string FormatShortTime(DateTime value) {
    std::string out = std::to_string(value.Hour());
    out.push_back(':');
    AppendTwoDigits(out, value.Minute());
    return out;
}

std::string FormatLongTime(DateTime value) {
    std::string out = FormatShortTime(value);
    out.push_back(':');
    AppendTwoDigits(out, value.Second());
    return out;
}

std::string FormatColor(Color value) {
    return std::to_string(value.a) + "-" + std::to_string(value.r) + "-" + std::to_string(value.g) + "-" +
           std::to_string(value.b);
}

std::optional<Color> ParseColor(std::string_view text) {
    int parts[4];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        const std::string_view part =
            text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        if (count == 4) return std::nullopt;
        auto v = ParseInt(part);
        if (!v || *v < 0 || *v > 255) return std::nullopt;
        parts[count++] = *v;
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (count != 4) return std::nullopt;
    return Color::FromArgb(parts[0], parts[1], parts[2], parts[3]);
}

std::optional<int> ParseInt(std::string_view text) { return ParseSignedInteger<int>(text); }
std::optional<long long> ParseInt64(std::string_view text) { return ParseSignedInteger<long long>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase(s, "true")) return true;
    if (equalsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

}  // namespace velmarik::textformat
