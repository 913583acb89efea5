#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace tolvane {

// The fen of a record's trimmed amount text as the verification reads it:
// the whole yuan before the first ".", and one decimal piece of one byte
// (tenths) or two (hundredths). Empty for a decimal piece longer than two
// bytes and for whole yuan too large to count in fen; the range is the
// caller's check.
std::optional<int64_t> RecordAmountCents(std::string_view amount);

}  // namespace tolvane
