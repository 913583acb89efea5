#include "verify/LeadingInteger.h"

#include <limits>

#include "text/TextUtils.h"

namespace tolvane {

std::optional<LeadingInteger> ReadLeadingInteger(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsTrimSpace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // Accumulated as a negative number, whose range holds every int64 value.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    LeadingInteger result;
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const int digit = text[pos] - '0';
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
        result.hasDigits = true;
    }
    if (!negative) {
        if (value == kMin)
            return std::nullopt;
        value = -value;
    }
    result.value = value;
    return result;
}

}  // namespace tolvane
