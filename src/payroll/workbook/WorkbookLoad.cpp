#include "payroll/workbook/WorkbookLoad.h"

#include <optional>

#include "payroll/workbook/PayrollRowStream.h"
#include "payroll/workbook/SlicedRowRead.h"
#include "payroll/workbook/ThreadTeam.h"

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

// Starts the bridge on the workbook and selects its payroll sheet;
// `started` runs once the reader is chosen, before the workbook is opened.
WorkbookFailure OpenPayrollSheet(CExcelBridge& bridge, const ByteInput& workbook, const ExcelSetting& excel,
    const std::function<void()>& started = {})
{
    if (!bridge.Start(workbook))
        return WorkbookFailure::NoReader;
    if (started)
        started();
    if (const WorkbookStatus opened = bridge.OpenWorkbook(workbook); opened != WorkbookStatus::Ok)
        return FailureOf(opened);
    if (!bridge.SelectSheet(excel.m_sheetName))
        return WorkbookFailure::NoSuchSheet;
    return WorkbookFailure::None;
}

// Whether the workbook holds `bytes` or more, when that can be told.
bool AtLeastBytes(const ByteInput& workbook, uint64_t bytes)
{
    const Result<ByteStream> stream = workbook.Open();
    return stream && stream->Size().value_or(0) >= bytes;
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
            ConvertPayrollCell(FindInRow(cells, columns[field]), field, row.cells[field], row.marks, unconvertible);
        if (row.cells[0].empty() && row.cells[1].empty())
            return;
        row.sheetRow = tableRow + table.FirstRow() - 1;
        visit(row);
    });
}

WorkbookTable LoadWorkbookTable(const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers)
{
    WorkbookTable result;
    // The bridge lets go of the sheet and the workbook as it goes, on every path.
    CExcelBridge bridge(readers);
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel); result.failure != WorkbookFailure::None)
        return result;
    result.failure = FailureOf(bridge.ReadUsedRange(result.table));
    return result;
}

WorkbookStream StreamPayrollRows(const ByteInput& workbook, const ExcelSetting& excel,
    const WorkbookReaders& readers,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const std::function<bool(PayrollRow&)>& visit, const SliceReading* slices)
{
    WorkbookStream result;
    CExcelBridge bridge(readers);
    // The threads that may read the sheet in slices start while the workbook opens.
    std::optional<ThreadTeam> team;
    const auto startTeam = [&] {
        if (slices && bridge.SlicesSheets() && AtLeastBytes(workbook, slices->fromBytes))
            team.emplace(slices->threads);
    };
    if (result.failure = OpenPayrollSheet(bridge, workbook, excel, startTeam); result.failure != WorkbookFailure::None)
        return result;
    if (team) {
        if (std::optional<WorkbookStream> sliced = ReadPayrollSlices(bridge, excel, columns, *slices, *team))
            return *sliced;
        team.reset();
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
    return result;
}

}  // namespace tolvane
