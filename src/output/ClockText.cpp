#include "output/ClockText.h"

namespace tolvane {

std::string FormatClock(const LocalClock& clock, const char* format)
{
    // Every format used here yields at most a few dozen bytes; a field that is
    // out of its range (a hand-made clock) still fits this buffer.
    char buffer[128];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &clock.local);
    return std::string(buffer, length);
}

}  // namespace tolvane
