#include "payroll/WorkbookSource.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tolvane {

WorkbookSource::WorkbookSource(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_checker(state, ownBankPrefixes), m_preparePrefixes(ownBankPrefixes)
{
    m_state.m_accountIndex.clear();
}

void WorkbookSource::ExpectRows(uint64_t rows)
{
    m_expectedRows = rows;
}

void WorkbookSource::ReserveExpectedRows()
{
    // A sheet holds at most 1,048,576 rows; a damaged file may claim more.
    constexpr uint64_t kMostRows = uint64_t(1) << 20;
    constexpr uint64_t kTypicalRecordBytes = 64;
    const auto reserved = static_cast<size_t>(std::min(std::exchange(m_expectedRows, 0), kMostRows));
    m_state.m_accountIndex.reserve(reserved);
    m_state.m_records.reserve(reserved);
    // The record text is kept only up to the record limit.
    m_state.m_recordText.reserve(static_cast<size_t>(std::min<uint64_t>(reserved, kMaxRecords) * kTypicalRecordBytes));
}

void WorkbookSource::JoinLine(const PayrollRow& row, Text& line)
{
    line.clear();
    for (size_t field = 0; field < row.cells.size(); ++field) {
        if (field > 0)
            line += "~#";
        line += row.cells[field];
    }
    // A line break inside a cell is shown as a space, so its header stays one
    // line. Only a cell with a mark can hold one.
    if (!row.marks.empty())
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

bool WorkbookSource::OnRow(const PayrollRow& row)
{
    JoinLine(row, m_line);
    return CheckLine(row, m_line);
}

bool WorkbookSource::CheckLine(const PayrollRow& row, std::string_view line)
{
    if (m_expectedRows > 0)
        ReserveExpectedRows();
    // The first row written as "account~#name~#" (no amount) has only two
    // fields, which no separator accepts; the row of cells keeps that outcome.
    if (m_recordNo == 0 && row.cells[2].empty() && row.marks.empty()) {
        m_checker.RefuseSeparator();
        return false;
    }
    ++m_recordNo;
    m_checker.CountRecord();
    m_checker.Check(RecordInput {line, m_recordNo, row.sheetRow, row.cells, row.marks});
    return true;
}

void WorkbookSource::Prefetch(const PayrollRow& row)
{
    m_state.m_accountIndex.Prefetch(AccountKey(row.cells[0], m_aheadAccount));
}

void WorkbookSource::Prepare(QueuedRow& queued) const
{
    const PayrollRow& row = queued.row;
    JoinLine(row, queued.line);
    // A row with a cell fault never passes; its marks need the whole checks.
    queued.passing.reset();
    if (row.marks.empty() && row.cells.size() == kRecordFields)
        queued.passing = FindPassingFields(row.cells[0], row.cells[1], row.cells[2], m_preparePrefixes);
}

bool WorkbookSource::OnPreparedRow(const QueuedRow& queued)
{
    const PayrollRow& row = queued.row;
    // The first record is always checked whole (see OnRow); a passing one has an amount.
    if (m_recordNo == 0 || !queued.passing)
        return CheckLine(row, queued.line);
    if (m_expectedRows > 0)
        ReserveExpectedRows();
    ++m_recordNo;
    m_checker.CountRecord();
    m_checker.CheckPassing(queued.line, row.sheetRow, *queued.passing);
    // The row's room is reused once its batch is done: its record text is written now.
    m_checker.SettleRecordText();
    return true;
}

void WorkbookSource::Prefetch(const QueuedRow& queued)
{
    if (queued.passing)
        m_state.m_accountIndex.PrefetchHash(queued.passing->hash);
    else
        Prefetch(queued.row);
}

}  // namespace tolvane
