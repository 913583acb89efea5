#pragma once

#include <cstdint>
#include <string_view>

#include "text/Text.h"

namespace tolvane {

// How the screens show figures a clerk reads at a glance; the files and the
// messages keep their own layout (FormatYuan, "%d%m%Y").

// Yuan with two decimals and a comma every three digits: "392,004.05", "-1,000.00".
Text GroupedYuan(int64_t cents);

// An amount text as read: grouped yuan when the rules read it as an amount
// ("392004.05" → "392,004.05", "12.5" → "12.50"), else the text as it is, so
// a refused amount still shows the bytes that were refused.
Text ShownAmount(std::string_view amount);

// An encrypted file's date "ddmmyyyy" as "yyyy-mm-dd"; anything else as it is,
// so a damaged header still shows what it holds.
Text ShownDate(std::string_view stored);

}  // namespace tolvane
