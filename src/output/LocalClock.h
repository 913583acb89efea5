#pragma once

#include <ctime>

namespace tolvane {

// One reading of the local clock: date and time, and the milliseconds.
struct LocalClock {
    std::tm local {};     // broken-down local time (tm_sec 0..59)
    int millisecond = 0;  // 0..999
};

LocalClock ReadLocalClock();

}  // namespace tolvane
