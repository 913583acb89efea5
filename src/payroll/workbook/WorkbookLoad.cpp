#include "payroll/workbook/WorkbookLoad.h"

#include <algorithm>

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

// Line breaks and the two separators split a row once it is written as a
// separated line; inside a cell they can only be refused.
void MarkCellFaults(const Text& cell, RecordField field, std::vector<RecordMark>& marks)
{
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
    const CellRole roles[kRecordFields] = {CellRole::Plain, CellRole::Plain, CellRole::Amount};

    PayrollRow row;
    row.cells.resize(kRecordFields);
    std::vector<Unconvertible> unconvertible;
    // Rows without any cell have an empty account and name, so only rows with cells can be records.
    table.ForEachRow([&](uint32_t tableRow, std::span<const SheetCell> cells) {
        row.marks.clear();
        for (size_t field = 0; field < kRecordFields; ++field) {
            const CellValue* value = FindInRow(cells, columns[field]);
            unconvertible.clear();
            row.cells[field] = value ? CellToText(*value, roles[field], &unconvertible) : Text();
            for (const Unconvertible& character : unconvertible) {
                RecordMark mark;
                mark.kind = RecordMark::Kind::OutsideGbk;
                mark.field = static_cast<RecordField>(field);
                mark.offset = static_cast<uint32_t>(std::min<size_t>(character.offset, UINT32_MAX));
                mark.length = 1;
                mark.codePoint = character.codePoint;
                row.marks.push_back(mark);
            }
            MarkCellFaults(row.cells[field], static_cast<RecordField>(field), row.marks);
        }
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
    if (!bridge.Start(workbook)) {
        result.failure = WorkbookFailure::NoReader;
        return result;
    }
    if (const WorkbookStatus opened = bridge.OpenWorkbook(workbook); opened != WorkbookStatus::Ok) {
        result.failure = FailureOf(opened);
        return result;
    }
    if (!bridge.SelectSheet(excel.m_sheetName)) {
        result.failure = WorkbookFailure::NoSuchSheet;
        return result;
    }
    const WorkbookStatus read = bridge.ReadUsedRange(result.table);
    bridge.ReleaseSheet();
    bridge.CloseWorkbook();
    bridge.Quit();
    result.failure = FailureOf(read);
    return result;
}

}  // namespace tolvane
