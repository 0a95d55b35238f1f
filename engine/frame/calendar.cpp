/*
 * Works out month lengths and first weekdays from the Gregorian rules alone, and reads the local
 * clock through GetLocalTime. FirstWeekdayOfMonth builds on DaysInMonth, so both share one
 * leap-year test.
 */
#include "frame/calendar.h"

#include <array>
#include <cstdint>

#include "win32/win32.h"

namespace {

constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

void Store(int* output, int value) {
    if (output != nullptr) {
        *output = value;
    }
}

} // namespace

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[month - 1];
}

int FirstWeekdayOfMonth(int year, int month) {
    if (month < 1 || month > 12 || year < 1) {
        return -1;
    }
    // 64 bits: year x 365 passes 2^31 for years above five million.
    std::int64_t days = 0;
    // The month being asked about is left out: for March the sum is January plus February.
    for (int before = 1; before < month; ++before) {
        days += DaysInMonth(year, before);
    }
    const std::int64_t y = year;
    // Leap days come from the years before this one, hence y - 1. Example: January 2024 gives
    // 738760 + 505 - 20 + 5 = 739250, and 739250 mod 7 = 1, a Monday.
    days += y * 365 + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
    return static_cast<int>(days % 7);
}

void GetLocalDateTime(int* year, int* month, int* weekday, int* day, int* hour, int* minute,
                      int* second, int* millisecond) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    Store(year, now.wYear);
    Store(month, now.wMonth);
    Store(weekday, now.wDayOfWeek);
    Store(day, now.wDay);
    Store(hour, now.wHour);
    Store(minute, now.wMinute);
    Store(second, now.wSecond);
    Store(millisecond, now.wMilliseconds);
}
