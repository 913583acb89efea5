#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane {

// Workbooks store dates as serial day numbers; only the cell's number format
// tells a date from an amount. Both workbook readers decide it here.

// Built-in format ids that show dates or times: the common ones (14-22,
// 45-47) and the East Asian ones (27-36, 50-58) that Chinese editions of the
// spreadsheet use without storing the format code.
bool IsBuiltInDateFormat(uint32_t formatId);

// True when a format code shows a date or time part: d, m, y, h or s outside
// quoted text, [...] options, and characters taken literally by "\", "_" or
// "*". Elapsed-time brackets such as [h] count as time.
bool IsDateFormatCode(std::string_view code);

}  // namespace tolvane
