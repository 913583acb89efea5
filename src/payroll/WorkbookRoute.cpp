#include "payroll/WorkbookRoute.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace tolvane {

WorkbookRoute::WorkbookRoute(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_checker(state, ownBankPrefixes)
{
    m_state.m_accountIndex.clear();
}

void WorkbookRoute::ExpectRows(uint64_t rows)
{
    m_expectedRows = rows;
}

void WorkbookRoute::ReserveExpectedRows()
{
    // A sheet holds at most 1,048,576 rows; a damaged file may claim more.
    constexpr uint64_t kMostRows = uint64_t(1) << 20;
    constexpr uint64_t kTypicalRecordBytes = 64;
    const auto reserved = static_cast<size_t>(std::min(std::exchange(m_expectedRows, 0), kMostRows));
    m_state.m_accountIndex.reserve(reserved);
    // Results past the record limit are kept only for records the messages name.
    m_state.m_records.reserve(std::min<size_t>(reserved, kMaxRecords));
    // The record text is kept only up to the record limit.
    m_state.m_recordText.reserve(
        static_cast<size_t>(std::min<uint64_t>(reserved, kMaxRecords) * kTypicalRecordBytes));
}

namespace {

// A row's cells joined as a record line.
void JoinLine(const PayrollRow& row, Text& line)
{
    line.clear();
    for (size_t field = 0; field < row.cells.size(); ++field) {
        if (field > 0)
            line += "~#";
        line += row.cells[field];
    }
    // A line break inside a cell is shown as a space, so its header stays one
    // line. Only a cell with a mark can hold one.
    const auto lineBreak = [](char c) { return c == '\r' || c == '\n'; };
    if (!row.marks.empty())
        std::replace_if(line.begin(), line.end(), lineBreak, ' ');
}

}  // namespace

bool WorkbookRoute::OnRow(const PayrollRow& row)
{
    if (m_expectedRows > 0)
        ReserveExpectedRows();
    // The first row written as "account~#name~#" (no amount) has only two
    // fields, which no separator accepts; the row of cells keeps that outcome.
    if (m_recordNo == 0 && row.cells[2].empty() && row.marks.empty()) {
        m_checker.RefuseSeparator();
        return false;
    }
    JoinLine(row, m_line);
    ++m_recordNo;
    m_checker.CountRecord();
    // Nearly every row plainly passes, and its cells are then read once; a
    // row with a cell fault needs the whole checks for its marks.
    if (row.marks.empty() && row.cells.size() == kRecordFields) {
        if (const std::optional<PassingRecord> passing =
                FindPassingFields(row.cells[0], row.cells[1], row.cells[2], m_checker.Prefixes())) {
            m_checker.CheckPassing(m_line, m_recordNo, row.sheetRow, *passing);
            return true;
        }
    }
    m_checker.Check(RecordInput {m_line, m_recordNo, row.sheetRow, row.cells, row.marks});
    return true;
}

}  // namespace tolvane
