#pragma once

#include <cstdint>
#include <vector>

#include "payroll/ValidationState.h"

namespace tolvane {

// For each line of the message area as it is shown (a line ends at CR LF, a
// lone CR or a lone LF, so a raw line may take several), the number of the
// record it speaks of, or 0 for the verdict, the section headings and the
// file-wide lines.
std::vector<int64_t> MessageLineRecords(const ValidationState& state);

// The message-area line that starts the record's messages: its header in the
// error section, else its warning line; -1 when none lists it.
int64_t FirstMessageLine(const std::vector<int64_t>& lineRecords, int64_t record);

}  // namespace tolvane
