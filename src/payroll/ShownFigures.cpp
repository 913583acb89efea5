#include "payroll/ShownFigures.h"

#include <algorithm>

#include "payroll/RecordChecker.h"
#include "payroll/ValidationSummary.h"

namespace tolvane {

Text GroupedYuan(int64_t cents)
{
    Text plain = FormatYuan(cents);
    const size_t digitsBegin = plain.front() == '-' ? 1 : 0;
    // Commas go between the whole yuan's digits, counted from the point.
    for (size_t at = plain.size() - 3; at > digitsBegin + 3; at -= 3)
        plain.insert(at - 3, 1, ',');
    return plain;
}

Text ShownAmount(std::string_view amount)
{
    const AmountReading reading = ReadAmount(amount);
    // A value clamped at the 64-bit limit is not what the text says.
    if (amount.empty() || reading.notNumeric || reading.tooManyDecimals || reading.cents == INT64_MAX ||
        reading.cents == -INT64_MAX)
        return Text(amount);
    return GroupedYuan(reading.cents);
}

Text ShownDate(std::string_view stored)
{
    const bool digits = stored.size() == 8 &&
        std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return Text(stored);
    return Text(stored.substr(4, 4)) + "-" + Text(stored.substr(2, 2)) + "-" + Text(stored.substr(0, 2));
}

}  // namespace tolvane
