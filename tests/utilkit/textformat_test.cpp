/*
 * Tests the conversion of numbers, dates, spans, colours and booleans to text and back. Most tests
 * run a table of values through a formatter or parser and then a list of malformed texts that the
 * parser has to refuse. Parsers return an optional, and comparing an empty optional with a value
 * is simply false, so a refused text fails its row without a separate check. Where formatter and
 * parser form a pair, the same rows are checked in both directions.
 */
#include "utilkit/textformat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace velmarik;
using namespace velmarik::textformat;

namespace {

// Places a time on the reference day, 2009-01-01, the date a time without one is also read as.
DateTime At(int h, int m, int s, int ms = 0) { return DateTime::OnReferenceDay(h, m, s, ms); }

TEST(FormatGeneral, SinglePrecisionKeepsSevenSignificantDigits) {
    // The exponent form starts at ten million and below 0.0001, with at least two exponent digits.
    // Both eight-digit ties are exact floats: 12345665 gives 1.234567, where rounding half to even
    // would give 1.234566; 12345675 gives 1.234568 under either rule.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {12.5f, "12.5"},
        {-2.5f, "-2.5"},
        {1e7f, "1E+07"},           // ten million switches to the exponent form
        {9999999.0f, "9999999"},   // the largest seven-digit value stays fixed
        {123456789.0f, "1.234568E+08"},
        {1.0f / 3.0f, "0.3333333"},  // rounded to seven digits, not the shortest round-trip text
        {0.1f, "0.1"},
        {123456.7f, "123456.7"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-10f, "1.5E-10"},
        {12345675.0f, "1.234568E+07"},  // exact ties round away from zero
        {12345665.0f, "1.234567E+07"},
        {FLT_MAX, "3.402823E+38"},
    };
    // The argument's type picks the overload, and with it seven or fifteen digits.
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(FormatGeneral, DoublePrecisionKeepsFifteenSignificantDigits) {
    // Fifteen digits hide the binary residue: 0.1 + 0.2 is stored slightly above 0.3 and prints as
    // 0.3. 1000000000000005 has sixteen digits, so its last 5 is a tie and rounds up.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {7.5, "7.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-1234.5, "-1234.5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1000000000000005.0, "1.00000000000001E+15"},
        {0.9999999999999999, "1"},  // rounding carries into a new leading digit
        {1e-5, "1E-05"},
        {0.000123, "0.000123"},
        {1e100, "1E+100"},
        {-2.5e-300, "-2.5E-300"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
    // These words are output only: ParseFloat, tested further down, refuses "NaN" and "Infinity".
    EXPECT_EQ(FormatGeneral(std::nan("")), "NaN");
    EXPECT_EQ(FormatGeneral(-INFINITY), "-Infinity");
}

TEST(FormatFixed, RoundsTheDecimalValueHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 3, "12.500"},     {0.0, 3, "0.000"},       {1.0005, 3, "1.001"},  // 1.0005 is stored below
        {2.675, 2, "2.68"},      {-1.2345, 3, "-1.235"},  {-0.0001, 3, "0.000"},  // no "-0.000"
        {0.0005, 3, "0.001"},    {0.0004, 3, "0.000"},    {999.9996, 3, "1000.000"},
        {2.5, 0, "3"},           {123.456, 0, "123"},     {1e20, 1, "100000000000000000000.0"},
        {0.000012345, 6, "0.000012"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// Differs from the double overload on purpose of the rows here: the float 2.0005 lies just below
// the half and gives 2.000, while the double 1.0005 above gives 1.001.
TEST(FormatFixed, SinglePrecisionRoundsTheExactValueOnce) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        // 743.80047607...: its seven-digit form 743.8005 would round up to 743.801.
        {743.80047607f, "743.800"},
        // 2.00049996...; seven digits would make it 2.000500 and then 2.001.
        {2.0005f, "2.000"},
        // Exact halves go away from zero.
        {0.0625f, "0.063"},
        {-0.0625f, "-0.063"},
        {12.5f, "12.500"},
        {-0.0004f, "0.000"},
        {1e-30f, "0.000"},
        {3.4e38f, "339999995214436424907732413799364296704.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, 3), c.text) << c.value;
    EXPECT_EQ(FormatFixed(0.5f, 0), "1");
    // An int converts equally well to float and to double, so this call compiles only while the
    // declarations give it an unambiguous match.
    EXPECT_EQ(FormatFixed(7, 3), "7.000");
}

TEST(FormatPlainValues, IntegersAndBooleans) {
    EXPECT_EQ(FormatInt(2), "2");
    EXPECT_EQ(FormatInt(-1), "-1");
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(DocumentDateTime, WritesHourWithoutLeadingZero) {
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {At(6, 5, 0), "2009/01/01 6:05:00"},
        {At(23, 59, 59), "2009/01/01 23:59:59"},
        {At(0, 0, 0), "2009/01/01 0:00:00"},
        {DateTime(2009, 1, 2, 0, 30, 0), "2009/01/02 0:30:00"},
        {DateTime::Empty(), "0001/01/01 0:00:00"},
        {DateTime(9999, 12, 31, 23, 59, 59), "9999/12/31 23:59:59"},
        {DateTime(812, 7, 9, 10, 0, 1), "0812/07/09 10:00:01"},
    };
    // Each row goes both ways, so the empty date is also written as a date in year 1 and read back
    // as empty.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDocumentDateTime(c.value), c.text);
        EXPECT_EQ(ParseDocumentDateTime(c.text), c.value) << c.text;
    }
}

TEST(DocumentDateTime, ReadsThePlatformForms) {
    // Reading is looser than writing: single-digit months, dashes with a T, extra blanks and
    // missing seconds or times are accepted, and a date alone means midnight.
    const struct {
        const char* text;
        DateTime value;
    } cases[] = {
        {"2009/1/1 6:05:00", At(6, 5, 0)},
        {"2009/01/01 06:05", At(6, 5, 0)},
        {"2009-01-01T06:05:30", At(6, 5, 30)},
        {"  2009/01/01   6:05:00 ", At(6, 5, 0)},
        {"2009/01/01 6:05:00.5", At(6, 5, 0, 500)},
        {"2009/01/01", At(0, 0, 0)},
        {"2008/02/29 12:00:00", DateTime(2008, 2, 29, 12, 0, 0)},
        {"6:05", At(6, 5, 0)},  // a time of day alone lies on the reference day
        {"23:59:59", At(23, 59, 59)},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDocumentDateTime(c.text), c.value) << c.text;

    // Among the refused are 29 February in 2009 and in 2100, a century year that is not a leap
    // year, as well as hour 24, mixed date separators, an hour without minutes and more than seven
    // fraction digits, which a tick could not hold.
    for (const char* bad : {"", "   ", "abc", "2009/13/01 0:00:00", "2009/00/10", "2009/02/29 0:00:00",
                            "2009/01/32", "2009/01/01 24:00:00", "2009/01/01 6:60:00", "2009/01/01 6:05:60",
                            "2009/01/01 6:05:00 x", "2009/01-01", "2009/01/01 6", "0/01/01", "6:05:00.12345678",
                            "12009/01/01", "2009/01/01 6:05:00.", "-2009/01/01", "0000/01/01 0:00:00",
                            "2100/02/29 0:00:00", "2009/01/01 a:05:00", "2009/01/01 6:05:0x",
                            "2009/01/01 1x:05:00", "2009/01/01+6:05:00"})
        EXPECT_FALSE(ParseDocumentDateTime(bad).has_value()) << bad;
}

TEST(Duration, WritesLikeTheSpanText) {
    // A span of one tick is 100 nanoseconds, hence seven fraction digits, written only when the
    // fraction is not zero. The INT64_MIN row matters because its magnitude exceeds INT64_MAX by
    // one: negating it first would overflow, both in writing and in reading.
    const struct {
        TimeSpan value;
        const char* text;
    } cases[] = {
        {TimeSpan(0, 0, 30), "00:00:30"},
        {-TimeSpan(23, 45, 0), "-23:45:00"},
        {TimeSpan::FromDays(1), "1.00:00:00"},
        {TimeSpan(0, 0, 0, 0, 500), "00:00:00.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {-TimeSpan(1, 2, 3, 4), "-1.02:03:04"},
        {TimeSpan(10, 23, 59, 59), "10.23:59:59"},
        {TimeSpan(), "00:00:00"},
        {TimeSpan(INT64_MIN), "-10675199.02:48:05.4775808"},
        {TimeSpan(INT64_MAX), "10675199.02:48:05.4775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDuration(c.value), c.text);
        EXPECT_EQ(ParseDuration(c.text), c.value) << c.text;
    }
}

TEST(Duration, ReadsShortFormsAndRejectsTheRest) {
    // A lone number counts days, while two numbers are hours and minutes, so "5" is five days and
    // "0:5" five minutes.
    const struct {
        const char* text;
        TimeSpan value;
    } cases[] = {
        {"5", TimeSpan::FromDays(5)},
        {"-2", -TimeSpan::FromDays(2)},
        {"0:5", TimeSpan(0, 5, 0)},
        {" 01:30 ", TimeSpan(1, 30, 0)},
        {"00:00:00.5", TimeSpan(0, 0, 0, 0, 500)},
        {"1.2:3:4", TimeSpan(1, 2, 3, 4)},
        {"-0:00:30", -TimeSpan(0, 0, 30)},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDuration(c.text), c.value) << c.text;

    // Hours stop at 23, so a full day must be written with a day part and "24:00:00" is refused.
    // 10675200 days is one more than the largest span holds, and a day part followed by a dot
    // needs a time.
    for (const char* bad : {"", "-", "24:00:00", "00:60", "00:00:60", "00:00:00.12345678", "1:2:3:4:5", "abc",
                            "+1:00", "1.", "1.00", "10675200", "99999999999999999999", "1:", ":30", "1.-2:00",
                            "00:00:00.", "--1:00", "1 :00", "00:60:00", "0a:00:00", "00:00:6x", "00-00:00"})
        EXPECT_FALSE(ParseDuration(bad).has_value()) << bad;
}

// Minutes always take two digits and the hour as few as it needs, so 0:07 becomes "007". Seconds
// follow a hyphen when the flag asks for them.
TEST(CellTime, CompactForms) {
    const struct {
        DateTime value;
        bool seconds;
        const char* text;
        const char* inParentheses;
    } cases[] = {
        {At(6, 5, 0), false, "605", "(605)"},
        {At(12, 34, 0), false, "1234", "(1234)"},
        {At(0, 7, 0), false, "007", "(007)"},
        {At(6, 5, 30), true, "605-30", "(605-30)"},
        {At(23, 59, 5), true, "2359-05", "(2359-05)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCellTime(c.value, c.seconds), c.text);
        EXPECT_EQ(FormatCellTimeInParentheses(c.value, c.seconds), c.inParentheses);
    }
    // An empty time is shown as dashes and not as the midnight its value would otherwise read as.
    EXPECT_EQ(FormatCellTimeInParentheses(DateTime::Empty(), false), "(---)");
    EXPECT_EQ(PassMark, " レ");
    EXPECT_EQ(NoTimeInParentheses, "(---)");
}

TEST(UserTime, ShortAndLong) {
    // The seconds are cut off, not rounded: 6:05:30 stays 6:05.
    EXPECT_EQ(FormatShortTime(At(6, 5, 30)), "6:05");
    EXPECT_EQ(FormatLongTime(At(6, 5, 30)), "6:05:30");
    EXPECT_EQ(FormatShortTime(At(0, 0, 0)), "0:00");
    EXPECT_EQ(FormatLongTime(At(23, 59, 59)), "23:59:59");
}

TEST(ColorText, AlphaRedGreenBlue) {
    EXPECT_EQ(FormatColor(Color::FromArgb(255, 0, 0, 0)), "255-0-0-0");
    EXPECT_EQ(FormatColor(Color::FromArgb(128, 10, 200, 255)), "128-10-200-255");
    EXPECT_EQ(ParseColor("255-0-0-0"), Color::FromArgb(255, 0, 0, 0));
    EXPECT_EQ(ParseColor("128-10-200-255"), Color::FromArgb(128, 10, 200, 255));
    // Blanks around each number are allowed.
    EXPECT_EQ(ParseColor(" 1 -2-3- 4"), Color::FromArgb(1, 2, 3, 4));
    // The hyphen separates the parts and so cannot be a sign: "-1-0-0-0" starts with an empty
    // part. Each part has to lie within 0 to 255.
    for (const char* bad : {"", "255-0-0", "255-0-0-0-0", "256-0-0-0", "a-0-0-0", "255--0-0", "255-0-0-", "-1-0-0-0"})
        EXPECT_FALSE(ParseColor(bad).has_value()) << bad;
}

TEST(ParseInt, DecimalWithBlanksAndSign) {
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int before the minus is applied.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"2", 2},          {"-1", -1},   {" 42 ", 42}, {"+7", 7}, {"\t-0\r\n", 0}, {"007", 7},
                 {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    // Values one past either limit are refused, not wrapped or clamped, and so are fullwidth
    // digits, although they are digits in Unicode.
    for (const char* bad : {"", " ", "+", "-", "1 2", "1.0", "0x10", "2147483648", "-2147483649", "12a", "+-1",
                            "１２", "99999999999999999999"})
        EXPECT_FALSE(ParseInt(bad).has_value()) << bad;

    EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_FALSE(ParseInt64("9223372036854775808").has_value());
}

TEST(ParseFloat, InvariantNumberForms) {
    // Digits may be missing on one side of the point but not on both, so "5." and ".5" are read
    // and "." is not. A value too small for a float becomes zero.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"12.5", 12.5f}, {"0", 0.0f},      {"1E+07", 1e7f},   {"-1.5e-3", -1.5e-3f}, {" 5. ", 5.0f},
        {".5", 0.5f},    {"+3", 3.0f},     {"1e-50", 0.0f},   {"3.4028235e38", FLT_MAX}, {"0.1", 0.1f},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
    // Too large a value is refused, unlike one too small. Commas, hexadecimal forms, suffixes and
    // the words for infinity are refused as well.
    for (const char* bad : {"", " ", ".", "e5", "1e", "1e+", "1,5", "1,000", "nan", "NaN", "Infinity", "inf",
                            "0x1p3", "1.2.3", "--1", "1e40", "-1e40", "1 2", "12.5f"})
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;

    EXPECT_EQ(ParseDouble("1e308"), 1e308);
    EXPECT_EQ(ParseDouble("7.5"), 7.5);
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    EXPECT_FALSE(ParseDouble("1e309").has_value());
}

TEST(ParseFloat, ReadsBackWhatTheGeneralFormWrites) {
    // The values need no more digits than the general form keeps. One third would not return: it
    // is written as 0.3333333, which reads as a different float.
    for (float f : {0.0f, 12.5f, 1e7f, 5.5f, 123.4f, 0.001f, 2.5e-8f, 98765.43f})
        EXPECT_EQ(ParseFloat(FormatGeneral(f)), f) << FormatGeneral(f);
    for (double d : {0.0, 7.5, 0.3, 1e15, 123456.789012345, 1e-5})
        EXPECT_EQ(ParseDouble(FormatGeneral(d)), d) << FormatGeneral(d);
}

TEST(ParseBool, TrueOrFalseInAnyCase) {
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool("False"), false);
    EXPECT_EQ(ParseBool("true"), true);
    EXPECT_EQ(ParseBool("FALSE"), false);
    // Blanks and line ends around the word are ignored, but a blank inside it is not.
    EXPECT_EQ(ParseBool(" tRuE \r\n"), true);
    for (const char* bad : {"", "1", "0", "yes", "Truee", "T rue", "Fals"})
        EXPECT_FALSE(ParseBool(bad).has_value()) << bad;
}

}  // namespace
