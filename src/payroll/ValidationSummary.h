#pragma once

#include <cstdint>

#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// Clears the results a validation fills, before the source is read.
void ResetResults(ValidationState& state);

// After the last record: applies the file-wide rules (record count, zero
// total), sets the verdict, the shown count and total, and the message text.
void SummarizeValidation(ValidationState& state);

// Fen as yuan with two decimals: 123456 -> "1234.56", 5 -> "0.05", -5 -> "-0.05".
Text FormatYuan(int64_t cents);

}  // namespace tolvane
