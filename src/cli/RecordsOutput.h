#pragma once

#include <nlohmann/json.hpp>

#include "payroll/PayrollRecord.h"

namespace tolvane::cli {

// One record as JSON: {record, account, name, amount, cents}, texts in UTF-8.
nlohmann::ordered_json RecordJson(const PayrollRecord& record);
nlohmann::ordered_json RecordsJson(const PayrollRecords& records);

// The records as a table for the terminal, one record a line, columns padded
// by GBK width (a Chinese character two columns) so they line up.
void PrintRecords(const PayrollRecords& records);

}  // namespace tolvane::cli
