#pragma once

#include <cstdint>
#include <string_view>

#include "payroll/RecordChecker.h"
#include "payroll/ValidationState.h"
#include "payroll/PrefixTable.h"
#include "payroll/PreparedRows.h"
#include "payroll/workbook/RowCheckThread.h"
#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {

// Turns the rows of a payroll sheet into records, one row one record: the
// cells stay apart, so what a cell holds can never split its row. Each
// record's line, for its message header and the duplicate index, is the row
// written as a separated line ("account~#name~#amount").
class WorkbookSource {
public:
    WorkbookSource(ValidationState& state, const TextList& ownBankPrefixes);

    // Room for the rows the sheet says it spans, so that a large sheet neither
    // rehashes the duplicate index nor copies its results over and over. It is
    // taken when the first row is checked, on the thread that checks it.
    void ExpectRows(uint64_t rows);
    // False once the reading has stopped.
    bool OnRow(const PayrollRow& row);
    // A row that OnRow will see soon: starts loading what its account's
    // look-up touches. Only a hint.
    void Prefetch(const PayrollRow& row);

    // What OnRow works out from the row alone (its line, and whether it
    // plainly passes), written into `queued`. Touches nothing else, so it can
    // run on another thread beside the checks.
    void Prepare(QueuedRow& queued) const;
    // OnRow for a row Prepare has seen.
    bool OnPreparedRow(const QueuedRow& queued);
    void Prefetch(const QueuedRow& queued);

    // Prepare for a row of a slice of the sheet, read on another thread:
    // the row goes into `rows`, in turn.
    void Prepare(const PayrollRow& row, PreparedRows& rows) const;
    // OnRow for each row of `rows` in turn; false once the reading has stopped.
    bool OnPreparedRows(const PreparedRows& rows);

private:
    // A row's cells joined as a record line, in `line` or after what `out` holds.
    static void JoinLine(const PayrollRow& row, Text& line);
    static void AppendLine(const PayrollRow& row, Text& out);
    // OnRow once the row's line is written.
    bool CheckLine(const PayrollRow& row, std::string_view line);
    // OnRow for a row found plainly passing, not the first.
    void CheckPassingRow(std::string_view line, uint32_t sheetRow, const PassingRecord& passing);
    void ReserveExpectedRows();

    ValidationState& m_state;
    RecordChecker m_checker;
    int64_t m_recordNo = 0;
    uint64_t m_expectedRows = 0;  // not reserved yet
    Text m_line;
    Text m_aheadAccount;
    PayrollRow m_row;  // a prepared row's cells, for the whole checks
    // The preparing thread's own copy, on cache lines of its own, apart from
    // what the checks write.
    alignas(64) const PrefixTable m_preparePrefixes;
};

}  // namespace tolvane
