/*
 * Checks the month arithmetic against fixed dates and against the C library for 1900 to 2299, then
 * the local clock reading against the system time. Months count from 1 and weekdays from 0 for
 * Sunday. The clock case also uses FirstWeekdayOfMonth, so an error there can fail both kinds of
 * test.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "frame/calendar.h"

namespace {

TEST(CalendarTest, DaysInMonth) {
    struct Case {
        int year;
        int month;
        int days;
    };
    // Century years are leap years only when divisible by 400, hence 29 days for 2000 but 28 for
    // 1900 and 2100. Months 0 and 13 give 0 days.
    const Case cases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2008, 2, 29},  {2009, 2, 28}, {2100, 2, 28},
        {2009, 1, 31}, {2009, 4, 30}, {2009, 12, 31}, {2009, 0, 0},  {2009, 13, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

TEST(CalendarTest, FirstWeekdayOfMonth) {
    struct Case {
        int year;
        int month;
        int weekday;
    };
    // Bad input gives -1 because 0 already means Sunday. Year 0 is refused as well as months 0 and
    // 13.
    const Case cases[] = {
        {2009, 2, 0}, // 1 February 2009, a Sunday
        {2008, 3, 6}, // after a 29 February: a Saturday
        {2000, 3, 3}, // a leap year divisible by 400
        {1900, 3, 4}, // no leap year: divisible by 100
        {1, 1, 1},    // the calendar's first day, a Monday
        {2009, 0, -1}, {2009, 13, -1}, {0, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstWeekdayOfMonth(c.year, c.month), c.weekday) << c.year << "-" << c.month;
    }
}

// Every month of four centuries against the C library's calendar.
TEST(CalendarTest, AgreesWithTheCLibrarysCalendar) {
    // timegm normalises fields that are out of range, which gives month lengths without a table:
    // (2008, 3, 0) becomes 29 February 2008. For December, month 13 with day 0 rolls over to
    // January and back to the 31st.
    const auto utcDay = [](int year, int month, int day) {
        std::tm date{};
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day; // 0: the last day of the month before
        const std::time_t time = timegm(&date);
        std::tm out{};
        gmtime_r(&time, &out);
        return out;
    };
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            ASSERT_EQ(FirstWeekdayOfMonth(year, month), utcDay(year, month, 1).tm_wday)
                << year << "-" << month;
            ASSERT_EQ(DaysInMonth(year, month), utcDay(year, month + 1, 0).tm_mday)
                << year << "-" << month;
        }
    }
    // Far years still compute (no 32-bit overflow of year x 365).
    EXPECT_GE(FirstWeekdayOfMonth(2000000000, 1), 0);
}

TEST(CalendarTest, LocalDateTimeIsTodayAndConsistent) {
    // The clock may tick during the call, so the result may match any second from before to after.
    const std::time_t before = std::time(nullptr);
    int year = 0, month = 0, weekday = -1, day = 0, hour = -1, minute = -1, second = -1,
        millisecond = -1;
    GetLocalDateTime(&year, &month, &weekday, &day, &hour, &minute, &second, &millisecond);
    const std::time_t after = std::time(nullptr);
    bool today = false;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        today = today || (year == local.tm_year + 1900 && month == local.tm_mon + 1 &&
                          day == local.tm_mday && hour == local.tm_hour && minute == local.tm_min &&
                          second == local.tm_sec);
    }
    EXPECT_TRUE(today);
    // Day 1 falls on the month's first weekday, hence the - 1. For 18 February 2009: (0 + 18 - 1)
    // % 7 = 3, a Wednesday.
    EXPECT_EQ(weekday, (FirstWeekdayOfMonth(year, month) + day - 1) % 7);
    EXPECT_GE(millisecond, 0);
    EXPECT_LT(millisecond, 1000);
    // Each output may be null; the call must simply return.
    GetLocalDateTime(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
