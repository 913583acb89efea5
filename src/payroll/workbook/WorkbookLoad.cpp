#include "payroll/workbook/WorkbookLoad.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "payroll/workbook/CellText.h"
#include "text/GbkConvert.h"

namespace tolvane {

namespace {

WorkbookFailure FailureOf(WorkbookStatus status)
{
    switch (status) {
    case WorkbookStatus::Ok:
        return WorkbookFailure::None;
    case WorkbookStatus::CannotOpen:
        return WorkbookFailure::CannotOpen;
    case WorkbookStatus::NotAWorkbook:
        return WorkbookFailure::NotAWorkbook;
    case WorkbookStatus::Damaged:
        return WorkbookFailure::Damaged;
    case WorkbookStatus::PasswordProtected:
        return WorkbookFailure::PasswordProtected;
    case WorkbookStatus::TooLarge:
        return WorkbookFailure::TooLarge;
    case WorkbookStatus::TooOld:
        return WorkbookFailure::TooOld;
    }
    return WorkbookFailure::Damaged;
}

uint32_t ColumnOf(int settingColumn)
{
    return settingColumn > 0 ? static_cast<uint32_t>(settingColumn) : 0;
}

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

// The GBK text of one field's cell, with what in it cannot go into a record.
void ConvertField(const CellValue* value, size_t field, Text& text, std::vector<RecordMark>& marks,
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

// Builds payroll rows from cells as they come, see StreamPayrollRows.
class PayrollRowStream final : public SheetCellSink {
public:
    PayrollRowStream(const ExcelSetting& excel,
        const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
        const std::function<bool(PayrollRow&)>& visit)
        : m_excel(excel), m_columns(columns), m_visit(visit)
    {
        m_row.cells.resize(kRecordFields);
    }

    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        if (m_needsWholeSheet)
            return false;
        if (value.kind == CellValue::Kind::Empty || row == 0 || col == 0)
            return true;
        if (m_cellCount == 0) {
            StartRange(col);
        } else if (col < m_firstColumn || row < m_lastRow || (row == m_lastRow && col <= m_lastColumn)) {
            m_needsWholeSheet = true;
            return false;
        }
        ++m_cellCount;
        if (row != m_lastRow) {
            if (m_cellCount > 1)
                FinishRow();
            for (size_t field = 0; field < kRecordFields; ++field) {
                m_row.cells[field].clear();
                m_fieldMarks[field].clear();
            }
        }
        m_lastRow = row;
        m_lastColumn = col;
        if (!m_visiting)
            return true;
        for (size_t field = 0; field < kRecordFields; ++field) {
            if (m_sheetColumns[field] == col)
                ConvertField(&value, field, m_row.cells[field], m_fieldMarks[field], m_unconvertible);
        }
        return true;
    }

    void OnRowCountHint(uint64_t rows) override
    {
        if (m_cellCount == 0)
            m_rowsHint = rows;
    }

    // A cell that makes another range stopped the reading.
    bool NeedsWholeSheet() const { return m_needsWholeSheet; }

    // After the last cell: false when the sheet, too small for a range, has to be read whole.
    bool Finish()
    {
        if (m_cellCount < 2)
            return false;
        FinishRow();
        return true;
    }

private:
    void StartRange(uint32_t firstColumn)
    {
        m_firstColumn = firstColumn;
        const int settings[kRecordFields] = {m_excel.m_accountCol, m_excel.m_nameCol, m_excel.m_amountCol};
        std::array<uint32_t, kRecordFields> sheetColumns {};
        for (size_t field = 0; field < kRecordFields; ++field) {
            sheetColumns[field] = ColumnOf(settings[field]) + firstColumn - 1;
            // A column the setting leaves out matches no cell.
            m_sheetColumns[field] = settings[field] > 0 ? sheetColumns[field] : 0;
        }
        m_columns(sheetColumns, m_rowsHint);
    }

    void FinishRow()
    {
        if (!m_visiting || (m_row.cells[0].empty() && m_row.cells[1].empty()))
            return;
        m_row.marks.clear();
        for (const std::vector<RecordMark>& marks : m_fieldMarks)
            m_row.marks.insert(m_row.marks.end(), marks.begin(), marks.end());
        m_row.sheetRow = m_lastRow;
        m_visiting = m_visit(m_row);
    }

    const ExcelSetting& m_excel;
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& m_columns;
    const std::function<bool(PayrollRow&)>& m_visit;
    uint32_t m_firstColumn = 0;
    uint32_t m_sheetColumns[kRecordFields] = {};
    size_t m_cellCount = 0;
    uint64_t m_rowsHint = 0;
    uint32_t m_lastRow = 0;
    uint32_t m_lastColumn = 0;
    bool m_needsWholeSheet = false;
    bool m_visiting = true;
    PayrollRow m_row;
    std::vector<RecordMark> m_fieldMarks[kRecordFields];
    std::vector<Unconvertible> m_unconvertible;
};

// Starts the bridge on the workbook and selects its payroll sheet.
WorkbookFailure OpenPayrollSheet(ExcelBridge& bridge, const ByteInput& workbook, const ExcelSetting& excel)
{
    if (!bridge.Start(workbook))
        return WorkbookFailure::NoReader;
    if (const WorkbookStatus opened = bridge.OpenWorkbook(workbook); opened != WorkbookStatus::Ok)
        return FailureOf(opened);
    if (!bridge.SelectSheet(excel.m_sheetName))
        return WorkbookFailure::NoSuchSheet;
    return WorkbookFailure::None;
}

}  // namespace

std::array<uint32_t, kRecordFields> PayrollColumns(const CellTable& table, const ExcelSetting& excel)
{
    const uint32_t first = table.FirstColumn() > 0 ? table.FirstColumn() : 1;
    return {ColumnOf(excel.m_accountCol) + first - 1, ColumnOf(excel.m_nameCol) + first - 1,
        ColumnOf(excel.m_amountCol) + first - 1};
}

void ForEachPayrollRow(
    const CellTable& table, const ExcelSetting& excel, const std::function<void(const PayrollRow&)>& visit)
{
    const uint32_t columns[kRecordFields] = {
        ColumnOf(excel.m_accountCol), ColumnOf(excel.m_nameCol), ColumnOf(excel.m_amountCol)};

    PayrollRow row;
    row.cells.resize(kRecordFields);
    std::vector<Unconvertible> unconvertible;
    // Rows without any cell have an empty account and name, so only rows with cells can be records.
    table.ForEachRow([&](uint32_t tableRow, std::span<const SheetCell> cells) {
        row.marks.clear();
        for (size_t field = 0; field < kRecordFields; ++field)
            ConvertField(FindInRow(cells, columns[field]), field, row.cells[field], row.marks, unconvertible);
        if (row.cells[0].empty() && row.cells[1].empty())
            return;
        row.sheetRow = tableRow + table.FirstRow() - 1;
        visit(row);
    });
}

WorkbookTable LoadWorkbookTable(const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers)
{
    WorkbookTable result;
    ExcelBridge bridge(readers);
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel); result.failure != WorkbookFailure::None)
        return result;
    const WorkbookStatus read = bridge.ReadUsedRange(result.table);
    bridge.ReleaseSheet();
    bridge.CloseWorkbook();
    bridge.Quit();
    result.failure = FailureOf(read);
    return result;
}

WorkbookStream StreamPayrollRows(const ByteInput& workbook, const ExcelSetting& excel,
    const WorkbookReaders& readers,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const std::function<bool(PayrollRow&)>& visit)
{
    WorkbookStream result;
    ExcelBridge bridge(readers);
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel); result.failure != WorkbookFailure::None)
        return result;
    PayrollRowStream stream(excel, columns, visit);
    const WorkbookStatus read = bridge.StreamCells(stream);
    // The status says nothing once the stream itself stopped the reading.
    if (stream.NeedsWholeSheet())
        result.needsWholeSheet = true;
    else if (read != WorkbookStatus::Ok)
        result.failure = FailureOf(read);
    else
        result.needsWholeSheet = !stream.Finish();
    return result;
}

}  // namespace tolvane
