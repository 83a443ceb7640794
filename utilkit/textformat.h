// Every text form the system writes or reads: .NET-compatible number formats, the document's
// date-time and duration forms, timetable cells, times shown to users, colours, and the parsers.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "utilkit/datetime.h"
#include "utilkit/ports/canvas.h"

namespace velmarik::textformat {

// .NET "general" format: G7 for single precision (0, 12.5, 1E+07), G15 for double precision.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
// Fixed-point format with the given number of decimals ("F3": 12.500), rounded half away from
// zero. A double is first taken to its 15-digit decimal form, as .NET does (1.0005 gives 1.001);
// a float is rounded once from its exact value (743.80047607f gives 743.800, 2.0005f, which is
// 2.00049996..., gives 2.000). A result of zero carries no minus sign.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);
template <std::integral T>
std::string FormatFixed(T value, int decimals) {
    return FormatFixed(static_cast<double>(value), decimals);
}
// Integers in plain decimal.
std::string FormatInt(long long value);
// "True" / "False", as the document stores booleans.
std::string FormatBool(bool value);

// The document's date-time form: "2009/01/01 6:05:00" (hour without leading zero).
std::string FormatDocumentDateTime(DateTime value);
// The same form appended to `out`, for writers that format many of them.
void AppendDocumentDateTime(std::string& out, DateTime value);
// Reads "yyyy/MM/dd H:mm:ss" and the forms the platform's date-time parse accepts for it: one- or
// two-digit month, day, hour, minute and second, "-" between the date parts, a "T" before the
// time, seconds and a fraction of up to seven digits optional, a date alone (midnight), and a
// time of day alone ("6:05", "6:05:30"), which lies on the reference day 2009-01-01.
std::optional<DateTime> ParseDocumentDateTime(std::string_view text);

// The document's duration form, as TimeSpan.ToString(): "00:00:30", "-23:45:00", "1.00:00:00",
// with a seven-digit fraction only when the span has one ("00:00:00.5000000").
std::string FormatDuration(TimeSpan value);
// Reads "[-][d.]hh:mm[:ss[.fffffff]]" (hours 0-23, minutes and seconds 0-59, one or two digits
// each, a fraction of one to seven digits) and a plain day count "[-]d"; blanks around allowed.
std::optional<TimeSpan> ParseDuration(std::string_view text);

// A timetable cell's time: hour without leading zero and two-digit minutes (605, 1234, 007); with
// seconds, a "-" and two-digit seconds follow (605-30).
std::string FormatCellTime(DateTime value, bool withSeconds);
// The cell forms of a stop that is not a normal stop.
inline constexpr std::string_view PassMark = " レ";
inline constexpr std::string_view NoTimeInParentheses = "(---)";
// "(605)"; the empty time gives "(---)".
std::string FormatCellTimeInParentheses(DateTime value, bool withSeconds);

// Times shown to users: short "6:05", long "6:05:30".
std::string FormatShortTime(DateTime value);
std::string FormatLongTime(DateTime value);

// Colour as alpha-red-green-blue decimals: "255-0-0-0" is opaque black.
std::string FormatColor(Color value);
// Four integers 0-255 joined by "-"; anything else (fewer or more parts, out of range) fails.
std::optional<Color> ParseColor(std::string_view text);

// The text without the blanks (space, tab, CR, LF, VT, FF) before and after it.
std::string_view TrimBlanks(std::string_view text);

// Parsers as the platform's own: leading and trailing blanks allowed, an optional sign, nothing
// else. nullopt on anything that does not parse or does not fit.
std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
// Floats in the invariant form "[sign]digits[.digits][e[sign]digits]" (".5" and "5." too).
// A value too large for the type fails; one too small becomes zero. "NaN", "Infinity" and
// thousands separators are not accepted: no stored value is ever written that way.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True" / "False" in any letter case, blanks allowed around.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace velmarik::textformat
