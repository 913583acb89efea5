#pragma once

#include <string>

#include "output/LocalClock.h"

namespace tolvane {

// The clock's local date and time through a strftime format ("%d%m%Y", ...).
std::string FormatClock(const LocalClock& clock, const char* format);

}  // namespace tolvane
