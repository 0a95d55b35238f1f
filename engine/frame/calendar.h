// The Gregorian calendar and the local date and time.
#pragma once

// Days of the month (1-12) in the year: February has 29 when the year is divisible by 400,
// or by 4 and not by 100. 0 for a month out of range.
int DaysInMonth(int year, int month);

// The weekday (0 Sunday to 6 Saturday) of the first day of the month (1-12) in the year
// (1 or later): (days of the months before it, 29 February counted in leap years +
// year x 365 + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400) mod 7. -1 for a month
// or year out of range.
int FirstWeekdayOfMonth(int year, int month);

// The local time (weekday 0 = Sunday); every output may be null.
void GetLocalDateTime(int* year, int* month, int* weekday, int* day, int* hour, int* minute,
                      int* second, int* millisecond);
