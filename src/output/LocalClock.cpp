#include "output/LocalClock.h"

#include <time.h>

namespace tolvane {

LocalClock ReadLocalClock()
{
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
