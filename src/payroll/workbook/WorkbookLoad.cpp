#include "payroll/workbook/WorkbookLoad.h"

#include "payroll/workbook/PayrollRowStream.h"

namespace tolvane {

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
    case WorkbookStatus::UnknownCodePage:
        return WorkbookFailure::UnknownCodePage;
    case WorkbookStatus::LibraryMissing:
        return WorkbookFailure::NoReader;
    }
    return WorkbookFailure::Damaged;
}

namespace {

// Starts the bridge on the workbook and selects its payroll sheet.
WorkbookFailure OpenPayrollSheet(CExcelBridge& bridge, const ByteInput& workbook, const ExcelSetting& excel)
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
    return PayrollRangeFrom(excel, table.FirstColumn() > 0 ? table.FirstColumn() : 1).sheetColumns;
}

void ForEachPayrollRow(
    const CellTable& table, const ExcelSetting& excel, const std::function<void(const PayrollRow&)>& visit)
{
    const std::array<uint32_t, kRecordFields> columns = PayrollRangeFrom(excel, 1).readColumns;

    PayrollRow row;
    row.cells.resize(kRecordFields);
    std::vector<Unconvertible> unconvertible;
    // Rows without any cell have an empty account and name, so only rows with cells can be records.
    table.ForEachRow([&](uint32_t tableRow, std::span<const SheetCell> cells) {
        row.marks.clear();
        for (size_t field = 0; field < kRecordFields; ++field)
            ConvertPayrollCell(
                FindInRow(cells, columns[field]), field, row.cells[field], row.marks, unconvertible);
        if (row.cells[0].empty() && row.cells[1].empty())
            return;
        row.sheetRow = tableRow + table.FirstRow() - 1;
        visit(row);
    });
}

WorkbookTable LoadWorkbookTable(
    const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers)
{
    WorkbookTable result;
    // The bridge lets go of the sheet and the workbook as it goes, on every path.
    CExcelBridge bridge(readers);
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel); result.failure != WorkbookFailure::None)
        return result;
    result.failure = FailureOf(bridge.ReadUsedRange(result.table));
    return result;
}

TextList WorkbookSheetNames(const ByteInput& workbook, const WorkbookReaders& readers)
{
    CExcelBridge bridge(readers);
    if (!bridge.Start(workbook) || bridge.OpenWorkbook(workbook) != WorkbookStatus::Ok)
        return {};
    return bridge.SheetNames();
}

WorkbookStream StreamPayrollRows(const ByteInput& workbook, const ExcelSetting& excel,
    const WorkbookReaders& readers,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const std::function<bool(PayrollRow&)>& visit)
{
    WorkbookStream result;
    CExcelBridge bridge(readers);
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel); result.failure != WorkbookFailure::None) {
        if (result.failure == WorkbookFailure::NoSuchSheet)
            result.sheetNames = bridge.SheetNames();
        return result;
    }
    PayrollRowStream stream(excel, columns, visit);
    const WorkbookStatus read = bridge.StreamCells(stream);
    // The status says nothing once the stream itself stopped the reading.
    if (stream.NeedsWholeSheet())
        result.needsWholeSheet = true;
    else if (read != WorkbookStatus::Ok)
        result.failure = FailureOf(read);
    else
        result.needsWholeSheet = !stream.Finish();
    if (result.needsWholeSheet)
        result.failure = FailureOf(bridge.ReadUsedRange(result.table));
    return result;
}

}  // namespace tolvane
