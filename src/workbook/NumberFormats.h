#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane {

// Workbooks store dates as serial day numbers; only the cell's number format
// tells a date from an amount. Both workbook readers decide it here.
enum class FormatKind : uint8_t {
    Number,
    Date,      // a calendar date or time of day
    Duration,  // elapsed time ([h]:mm:ss): a count of days, not a point in the calendar
};

// Built-in format ids: the common dates and times (14-22, 45, 47), the
// elapsed time 46, and the East Asian dates (27-36, 50-58) that Chinese
// editions of the spreadsheet use without storing the format code.
FormatKind BuiltInFormatKind(uint32_t formatId);

// Date when a format code shows a date or time part: d, m, y, h or s outside
// quoted text, [...] options, and characters taken literally by "\", "_" or
// "*". Duration when it holds an elapsed-time bracket such as [h] or [mm].
FormatKind FormatCodeKind(std::string_view code);

}  // namespace tolvane
