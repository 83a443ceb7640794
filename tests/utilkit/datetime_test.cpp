/*
 * Checks the date and time-span arithmetic: tick counts, stepping across the reference day's
 * borders, and the splitting of a span into components.
 */
#include "utilkit/datetime.h"

#include <gtest/gtest.h>

using velmarik::DateTime;
using velmarik::TimeSpan;

TEST(DateTime, TicksMatchTheCommonLanguageRuntime) {
    // Known values of the reference platform's DateTime.Ticks.
    EXPECT_EQ(DateTime(2009, 1, 1).Ticks(), 633663648000000000LL);
    EXPECT_EQ(DateTime(2000, 2, 29, 12, 0, 0).Ticks(), 630874224000000000LL);
    // The default value is the empty one and still reads as a valid date, the first day of year 1.
    EXPECT_TRUE(DateTime().IsEmpty());
    EXPECT_EQ(DateTime().Year(), 1);
    EXPECT_EQ(DateTime().Month(), 1);
    EXPECT_EQ(DateTime().Day(), 1);
}

TEST(DateTime, CalendarArithmeticLeavesTheReferenceDay) {
    // The reference day is 2009-01-01, so ten minutes before 0:05 is 23:55 on 31 December 2008.
    const DateTime t = DateTime::OnReferenceDay(0, 5, 0);
    const DateTime back = t - TimeSpan(0, 10, 0);
    EXPECT_EQ(back.Year(), 2008);
    EXPECT_EQ(back.Month(), 12);
    EXPECT_EQ(back.Day(), 31);
    EXPECT_EQ(back.Hour(), 23);
    EXPECT_EQ(back.Minute(), 55);
    const DateTime next = DateTime::OnReferenceDay(23, 59, 59) + TimeSpan(0, 0, 1);
    EXPECT_EQ(next, DateTime(2009, 1, 2));
    EXPECT_EQ(next.Hour(), 0);
}

TEST(TimeSpan, ComponentsCarryTheSign) {
    // Components truncate toward zero: minus 23:45 is -23 hours and -45 minutes with 0 days, not
    // minus one day plus 15 minutes.
    const TimeSpan s = -TimeSpan(23, 45, 0);
    EXPECT_EQ(s.Hours(), -23);
    EXPECT_EQ(s.Minutes(), -45);
    EXPECT_EQ(s.Days(), 0);
    EXPECT_EQ(TimeSpan(1, 0, 0, 0).Days(), 1);
    EXPECT_EQ(TimeSpan(0, 0, 0, 0, 1500).Seconds(), 1);
    EXPECT_EQ(TimeSpan(0, 0, 0, 0, 1500).Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
}
