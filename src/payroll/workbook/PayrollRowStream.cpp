#include "payroll/workbook/PayrollRowStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "payroll/workbook/CellText.h"

namespace tolvane {

namespace {

// Whether `text` holds a CR, an LF or a "~": per eight bytes, a byte equal
// to one of them leaves a zero byte in that word XORed with it, which the
// usual carry test finds.
bool HoldsLineBreakOrTilde(std::string_view text)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    auto hasZeroByte = [](uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (hasZeroByte(word ^ (kOnes * '\r')) || hasZeroByte(word ^ (kOnes * '\n')) ||
            hasZeroByte(word ^ (kOnes * '~')))
            return true;
    }
    for (; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '~')
            return true;
    return false;
}

// Line breaks and the two separators split a row once it is written as a
// separated line; inside a cell they can only be refused.
void MarkCellFaults(const Text& cell, RecordField field, std::vector<RecordMark>& marks)
{
    // Nearly every cell holds none of them, which one pass over eight bytes
    // at a time tells.
    if (!HoldsLineBreakOrTilde(cell))
        return;
    for (size_t i = 0; i < cell.size(); ++i) {
        RecordMark mark;
        mark.field = field;
        mark.offset = static_cast<uint32_t>(std::min<size_t>(i, UINT32_MAX));
        mark.length = 1;
        if (cell[i] == '\r' || cell[i] == '\n') {
            mark.kind = RecordMark::Kind::LineBreak;
        } else if (cell[i] == '~' && i + 1 < cell.size() && (cell[i + 1] == '|' || cell[i + 1] == '#')) {
            mark.kind = RecordMark::Kind::Separator;
            mark.length = 2;
            mark.codePoint = static_cast<unsigned char>(cell[i + 1]);
            ++i;
        } else {
            continue;
        }
        marks.push_back(mark);
    }
}

constexpr CellRole kRoles[kRecordFields] = {CellRole::Plain, CellRole::Plain, CellRole::Amount};

uint32_t ColumnOf(int settingColumn)
{
    return settingColumn > 0 ? static_cast<uint32_t>(settingColumn) : 0;
}

}  // namespace

void ConvertPayrollCell(const CellValue* value, size_t field, Text& text, std::vector<RecordMark>& marks,
    std::vector<Unconvertible>& unconvertible)
{
    unconvertible.clear();
    if (value)
        AssignCellText(*value, kRoles[field], text, &unconvertible);
    else
        text.clear();
    for (const Unconvertible& character : unconvertible) {
        RecordMark mark;
        mark.kind = RecordMark::Kind::OutsideGbk;
        mark.field = static_cast<RecordField>(field);
        mark.offset = static_cast<uint32_t>(std::min<size_t>(character.offset, UINT32_MAX));
        mark.length = 1;
        mark.codePoint = character.codePoint;
        marks.push_back(mark);
    }
    MarkCellFaults(text, static_cast<RecordField>(field), marks);
}

PayrollRange PayrollRangeFrom(const ExcelSetting& excel, uint32_t firstColumn)
{
    PayrollRange range;
    range.firstColumn = firstColumn;
    const int settings[kRecordFields] = {excel.m_accountCol, excel.m_nameCol, excel.m_amountCol};
    for (size_t field = 0; field < kRecordFields; ++field) {
        range.sheetColumns[field] = ColumnOf(settings[field]) + firstColumn - 1;
        range.readColumns[field] = settings[field] > 0 ? range.sheetColumns[field] : 0;
    }
    return range;
}

PayrollRowStream::PayrollRowStream(
    const ExcelSetting& excel, const ColumnsFound& columns, const RowVisit& visit)
    : m_excel(&excel), m_columns(&columns), m_visit(visit)
{
    m_row.cells.resize(kRecordFields);
}

bool PayrollRowStream::OnCell(uint32_t row, uint32_t col, CellValue& value)
{
    ++m_cellsSeen;
    m_textBytesSeen += value.text.size();
    if (m_needsWholeSheet)
        return false;
    if (!CountsForRange(row, col, value))
        return true;
    if (!m_rangeKnown) {
        m_range = PayrollRangeFrom(*m_excel, col);
        m_rangeKnown = true;
        (*m_columns)(m_range.sheetColumns, m_rowsHint);
    } else if (col < m_range.firstColumn || row < m_lastRow || (row == m_lastRow && col <= m_lastColumn)) {
        m_needsWholeSheet = true;
        return false;
    }
    if (m_cellCount++ == 0)
        m_firstRow = row;
    if (row != m_lastRow || !m_rowOpen) {
        if (m_rowOpen)
            FinishRow();
        for (size_t field = 0; field < kRecordFields; ++field) {
            m_row.cells[field].clear();
            m_fieldMarks[field].clear();
        }
        m_rowOpen = true;
    }
    m_lastRow = row;
    m_lastColumn = col;
    if (!m_visiting)
        return true;
    for (size_t field = 0; field < kRecordFields; ++field) {
        if (m_range.readColumns[field] == col)
            ConvertPayrollCell(&value, field, m_row.cells[field], m_fieldMarks[field], m_unconvertible);
    }
    return true;
}

void PayrollRowStream::OnRowCountHint(uint64_t rows)
{
    if (m_cellCount == 0)
        m_rowsHint = rows;
}

bool PayrollRowStream::Finish()
{
    if (m_cellCount < 2)
        return false;
    if (m_rowOpen)
        FinishRow();
    m_rowOpen = false;
    return true;
}

void PayrollRowStream::FinishRow()
{
    if (!m_visiting || (m_row.cells[0].empty() && m_row.cells[1].empty()))
        return;
    m_row.marks.clear();
    for (const std::vector<RecordMark>& marks : m_fieldMarks)
        m_row.marks.insert(m_row.marks.end(), marks.begin(), marks.end());
    m_row.sheetRow = m_lastRow;
    m_visiting = m_visit(m_row);
}

}  // namespace tolvane
