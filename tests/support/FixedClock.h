#pragma once

#include "output/LocalClock.h"

namespace tolvane::test {

// A reading of the local clock, given as a calendar would (month 1 to 12).
inline LocalClock ClockAt(
    int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0)
{
    LocalClock clock;
    clock.local.tm_year = year - 1900;
    clock.local.tm_mon = month - 1;
    clock.local.tm_mday = day;
    clock.local.tm_hour = hour;
    clock.local.tm_min = minute;
    clock.local.tm_sec = second;
    clock.millisecond = millisecond;
    return clock;
}

}  // namespace tolvane::test
