#include "payroll/WorkbookSource.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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
    // Results past the record limit are kept only for records the messages name.
    m_state.m_records.reserve(std::min<size_t>(reserved, kMaxRecords));
    // The record text is kept only up to the record limit.
    m_state.m_recordText.reserve(static_cast<size_t>(std::min<uint64_t>(reserved, kMaxRecords) * kTypicalRecordBytes));
}

void WorkbookSource::JoinLine(const PayrollRow& row, Text& line)
{
    line.clear();
    AppendLine(row, line);
}

void WorkbookSource::AppendLine(const PayrollRow& row, Text& out)
{
    const size_t start = out.size();
    for (size_t field = 0; field < row.cells.size(); ++field) {
        if (field > 0)
            out += "~#";
        out += row.cells[field];
    }
    // A line break inside a cell is shown as a space, so its header stays one
    // line. Only a cell with a mark can hold one.
    const auto lineBreak = [](char c) { return c == '\r' || c == '\n'; };
    if (!row.marks.empty())
        std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), lineBreak, ' ');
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

void WorkbookSource::CheckPassingRow(std::string_view line, uint32_t sheetRow, const PassingRecord& passing)
{
    if (m_expectedRows > 0)
        ReserveExpectedRows();
    ++m_recordNo;
    m_checker.CountRecord();
    m_checker.CheckPassing(line, m_recordNo, sheetRow, passing);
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
    CheckPassingRow(queued.line, row.sheetRow, *queued.passing);
    return true;
}

void WorkbookSource::Prepare(const PayrollRow& row, PreparedRows& rows) const
{
    PreparedRows::Row& prepared = rows.rows.emplace_back();
    prepared.sheetRow = row.sheetRow;
    prepared.at = rows.text.size();
    AppendLine(row, rows.text);
    for (size_t field = 0; field < kRecordFields; ++field)
        prepared.cellBytes[field] = static_cast<uint32_t>(row.cells[field].size());
    prepared.lineBytes = static_cast<uint32_t>(rows.text.size() - prepared.at);
    prepared.marksAt = static_cast<uint32_t>(rows.marks.size());
    prepared.markCount = static_cast<uint32_t>(row.marks.size());
    if (!row.marks.empty()) {
        // The line shows line breaks as spaces; the cells, kept after it, keep them.
        rows.marks.insert(rows.marks.end(), row.marks.begin(), row.marks.end());
        for (const Text& cell : row.cells)
            rows.text += cell;
        prepared.cellsApart = true;
        return;  // a row with a cell fault never passes
    }
    const std::string_view text(rows.text);
    const std::optional<PassingRecord> passing = FindPassingFields(
        rows.Cell(prepared, 0), rows.Cell(prepared, 1), rows.Cell(prepared, 2), m_preparePrefixes);
    if (!passing)
        return;
    prepared.passing = true;
    const std::string_view fields[kRecordFields] = {passing->account, passing->name, passing->amount};
    for (size_t field = 0; field < kRecordFields; ++field) {
        prepared.fieldAt[field] = static_cast<uint32_t>(fields[field].data() - text.data() - prepared.at);
        prepared.fieldBytes[field] = static_cast<uint32_t>(fields[field].size());
    }
    prepared.hash = passing->hash;
    prepared.cents = passing->cents;
    prepared.ownBank = passing->ownBank;
}

bool WorkbookSource::OnPreparedRows(const PreparedRows& rows)
{
    // The index slots of the accounts a few rows on are loaded meanwhile.
    constexpr size_t kRowsAhead = 16;
    bool reading = true;
    for (size_t i = 0; i < rows.rows.size() && reading; ++i) {
        if (i + kRowsAhead < rows.rows.size() && rows.rows[i + kRowsAhead].passing)
            m_state.m_accountIndex.PrefetchHash(rows.rows[i + kRowsAhead].hash);
        const PreparedRows::Row& row = rows.rows[i];
        const std::string_view line = rows.Line(row);
        // The first record is always checked whole (see OnRow).
        if (m_recordNo == 0 || !row.passing) {
            m_row.sheetRow = row.sheetRow;
            m_row.cells.resize(kRecordFields);
            for (size_t field = 0; field < kRecordFields; ++field)
                m_row.cells[field].assign(rows.Cell(row, field));
            m_row.marks.assign(rows.marks.begin() + row.marksAt, rows.marks.begin() + row.marksAt + row.markCount);
            reading = CheckLine(m_row, line);
            continue;
        }
        PassingRecord passing;
        passing.account = rows.Field(row, 0);
        passing.name = rows.Field(row, 1);
        passing.amount = rows.Field(row, 2);
        passing.hash = row.hash;
        passing.cents = row.cents;
        passing.ownBank = row.ownBank;
        CheckPassingRow(line, row.sheetRow, passing);
    }
    return reading;
}

void WorkbookSource::Prefetch(const QueuedRow& queued)
{
    if (queued.passing)
        m_state.m_accountIndex.PrefetchHash(queued.passing->hash);
    else
        Prefetch(queued.row);
}

}  // namespace tolvane
