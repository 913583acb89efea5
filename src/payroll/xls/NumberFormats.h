#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::xls {

// True for the built-in number formats that show a date or a time: the
// common ones (14-22, 45-47) and the East Asian date formats (27-36, 50-58)
// that Chinese editions of Excel use without storing a FORMAT record.
bool IsBuiltInDateFormat(uint16_t index);

// True when a format code shows a date or a time: it has a d, m, y, h or s
// outside quoted text, [bracketed] colours and locales, and escaped or
// padding characters.
bool IsDateFormatCode(std::string_view code);

}  // namespace tolvane::xls
