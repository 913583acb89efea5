#pragma once

#include <cstdint>
#include <string_view>

#include "payroll/RecordChecker.h"
#include "payroll/ValidationState.h"
#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {

// Turns the rows of a payroll sheet into records, one row one record: the
// cells stay apart, so what a cell holds can never split its row. Each
// record's line, for its message header and the duplicate index, is the row
// written as a separated line ("account~#name~#amount").
class WorkbookRoute {
public:
    WorkbookRoute(ValidationState& state, const TextList& ownBankPrefixes);

    // Room for the rows the sheet says it spans, so that a large sheet neither
    // rehashes the duplicate index nor copies its results over and over. It is
    // taken when the first row is checked.
    void ExpectRows(uint64_t rows);
    // False once the reading has stopped.
    bool OnRow(const PayrollRow& row);

private:
    void ReserveExpectedRows();

    ValidationState& m_state;
    RecordChecker m_checker;
    int64_t m_recordNo = 0;
    uint64_t m_expectedRows = 0;  // not reserved yet
    Text m_line;
};

}  // namespace tolvane
