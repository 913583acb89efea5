#include "payroll/WorkbookSource.h"

#include <algorithm>
#include <string_view>

namespace tolvane {

WorkbookSource::WorkbookSource(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_checker(state, ownBankPrefixes)
{
    m_state.m_accountIndex.clear();
}

void WorkbookSource::ExpectRows(uint64_t rows)
{
    // A sheet holds at most 1,048,576 rows; a damaged file may claim more.
    constexpr uint64_t kMostRows = uint64_t(1) << 20;
    constexpr uint64_t kTypicalRecordBytes = 64;
    const auto reserved = static_cast<size_t>(std::min(rows, kMostRows));
    m_state.m_accountIndex.reserve(reserved);
    m_state.m_records.reserve(reserved);
    // The record text is kept only up to the record limit.
    m_state.m_recordText.reserve(static_cast<size_t>(std::min<uint64_t>(reserved, kMaxRecords) * kTypicalRecordBytes));
}

bool WorkbookSource::OnRow(const PayrollRow& row)
{
    m_line.clear();
    for (size_t field = 0; field < row.cells.size(); ++field) {
        if (field > 0)
            m_line += "~#";
        m_line += row.cells[field];
    }
    // A line break inside a cell is shown as a space, so its header stays one line.
    std::replace_if(
        m_line.begin(), m_line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');

    // The first row written as "account~#name~#" (no amount) has only two
    // fields, which no separator accepts; the row of cells keeps that outcome.
    if (m_recordNo == 0 && row.cells[2].empty() && row.marks.empty()) {
        m_checker.RefuseSeparator();
        return false;
    }
    ++m_recordNo;
    m_checker.CountRecord();
    m_checker.Check(RecordInput {m_line, m_recordNo, row.sheetRow, row.cells, row.marks});
    return true;
}

void WorkbookSource::Prefetch(const PayrollRow& row)
{
    m_state.m_accountIndex.Prefetch(AccountKey(row.cells[0], m_aheadAccount));
}

}  // namespace tolvane
