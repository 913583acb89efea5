#include "output/LocalClock.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <time.h>

namespace tolvane {

namespace {

// TOLVANE_TEST_CLOCK ("2027-01-15 10:20:30.456") stands the clock still for
// tests that compare two builds' output byte for byte; no user sets it.
std::optional<LocalClock> TestClock()
{
    const char* text = std::getenv("TOLVANE_TEST_CLOCK");
    LocalClock clock;
    std::tm& at = clock.local;
    char end = 0;
    if (!text ||
        std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &at.tm_year, &at.tm_mon, &at.tm_mday, &at.tm_hour,
            &at.tm_min, &at.tm_sec, &clock.millisecond, &end) != 7)
        return std::nullopt;
    at.tm_year -= 1900;
    at.tm_mon -= 1;
    at.tm_isdst = -1;
    // mktime fills in the weekday and the day of the year as a reading would.
    std::tm filled = at;
    if (::mktime(&filled) == -1)
        return std::nullopt;
    at = filled;
    return clock;
}

}  // namespace

LocalClock ReadLocalClock()
{
    if (std::optional<LocalClock> fixed = TestClock())
        return *fixed;
    // One reading serves the code, the header date and the form's time, so
    // they can never disagree with each other.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    LocalClock clock;
    ::localtime_r(&now.tv_sec, &clock.local);
    clock.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return clock;
}

}  // namespace tolvane
