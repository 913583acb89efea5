#include "cli/RecordsOutput.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "cli/TerminalText.h"
#include "payroll/RecordListing.h"
#include "text/GbkConvert.h"

namespace tolvane::cli {

nlohmann::ordered_json RecordJson(const PayrollRecord& record)
{
    return {
        {"record", record.recordNo},
        {"account", GbkToUtf8(record.account)},
        {"name", GbkToUtf8(record.name)},
        {"amount", GbkToUtf8(record.amount)},
        {"cents", record.cents},
    };
}

nlohmann::ordered_json RecordsJson(const PayrollRecords& records)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PayrollRecord& record : records)
        list.push_back(RecordJson(record));
    return list;
}

void PrintRecords(const PayrollRecords& records)
{
    // Widths in GBK bytes, which is what a terminal with a CJK font shows.
    size_t widths[4] = {};
    std::vector<std::array<Text, 4>> rows;
    using enum RecordListColumn;
    rows.push_back(
        {RecordHeading(Record), RecordHeading(Account), RecordHeading(Name), RecordHeading(Amount)});
    for (const PayrollRecord& record : records)
        rows.push_back({std::to_string(record.recordNo), record.account, record.name, record.amount});
    for (const auto& row : rows)
        for (size_t i = 0; i < 4; ++i)
            widths[i] = std::max(widths[i], TerminalFieldWidth(row[i]));
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < 4; ++i) {
            // The number and the amount are right-aligned, the texts left-aligned.
            const bool right = i == 0 || i == 3;
            const std::string padding(widths[i] - TerminalFieldWidth(row[i]), ' ');
            if (i > 0)
                line += "  ";
            line += right ? padding + TerminalField(row[i]) : TerminalField(row[i]) + (i == 3 ? "" : padding);
        }
        std::cout << line << "\n";
    }
}

}  // namespace tolvane::cli
