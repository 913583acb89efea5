#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane {

// The integer a text starts with: leading white space skipped, an optional
// sign, then decimal digits up to the first other byte. `hasDigits` tells
// whether any digit was read (none reads as 0). Empty when the digits do not
// fit 64 bits.
struct LeadingInteger {
    int64_t value = 0;
    bool hasDigits = false;
};

std::optional<LeadingInteger> ReadLeadingInteger(std::string_view text);

}  // namespace tolvane
