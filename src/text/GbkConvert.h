#pragma once

#include <string>
#include <string_view>

#include "text/Text.h"

namespace tolvane {

// GBK (code page 936) to UTF-8. A byte that does not start a valid GBK
// character becomes U+FFFD and conversion goes on with the next byte.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot represent, and a byte that is not
// valid UTF-8, becomes "?".
Text Utf8ToGbk(std::string_view utf8);

}  // namespace tolvane
