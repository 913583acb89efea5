#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "file/FileIo.h"
#include "payroll/ExcelSetting.h"
#include "payroll/RecordResults.h"
#include "payroll/workbook/CExcelBridge.h"
#include "text/Text.h"
#include "workbook/CellTable.h"

namespace tolvane {

enum class WorkbookFailure {
    None,
    NoReader,  // this build cannot read workbooks of this kind, or this one without a library it needs
    CannotOpen,
    NotAWorkbook,
    Damaged,
    PasswordProtected,
    TooLarge,
    TooOld,
    UnknownCodePage,
    NoSuchSheet,
};

struct WorkbookTable {
    WorkbookFailure failure = WorkbookFailure::None;
    CellTable table;
};

// Reads the used range of the payroll sheet of the workbook, in memory:
// nothing is written to disk.
WorkbookTable LoadWorkbookTable(
    const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers);

// One row of the payroll: the account, name and amount cells as GBK texts,
// each kept apart, and what in them cannot go into a record (characters GBK
// cannot hold, line breaks, separators), at byte positions of those texts.
struct PayrollRow {
    uint32_t sheetRow = 0;
    TextList cells;  // account, name, amount
    std::vector<RecordMark> marks;
};

// The sheet columns (1-based, from A) the payroll's three fields come from.
std::array<uint32_t, kRecordFields> PayrollColumns(const CellTable& table, const ExcelSetting& excel);

// Visits the rows of a used range in order, columns taken as `excel` says.
// Rows whose account and name are both empty are left out.
void ForEachPayrollRow(
    const CellTable& table, const ExcelSetting& excel, const std::function<void(const PayrollRow&)>& visit);

// How reading the payroll rows of a sheet as they stream in went.
struct WorkbookStream {
    WorkbookFailure failure = WorkbookFailure::None;
    // The cells did not allow it: the used range was read whole instead,
    // into `table`. Rows visited before this was found are to be thrown away.
    bool needsWholeSheet = false;
    CellTable table;
    // NoSuchSheet: the sheets the workbook has, GBK, in workbook order.
    TextList sheetNames;
};

// Visits the payroll rows of the payroll sheet as its cells are read, without
// keeping the sheet; the used range starts at the first value cell's column
// (`columns` gets the payroll columns and the rows the sheet claims). Cells
// that make another range (left of it, out of row order, fewer than two) have
// the used range read whole into the answer. The sheet is always read to its
// end, so a fault anywhere still fails it; `visit` may take the row's texts.
WorkbookStream StreamPayrollRows(const ByteInput& workbook, const ExcelSetting& excel,
    const WorkbookReaders& readers,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const std::function<bool(PayrollRow&)>& visit);

// The failure a reader's status stands for.
WorkbookFailure FailureOf(WorkbookStatus status);

// The sheet names of a workbook (GBK, workbook order), for the clerk to pick
// the payroll sheet from; empty when it cannot be read.
TextList WorkbookSheetNames(const ByteInput& workbook, const WorkbookReaders& readers);

// What the user is told when a workbook could not be read, GBK.
Text WorkbookFailureMessage(WorkbookFailure failure, const Text& sheetName);

// The line that names a workbook's sheets, "本工作簿中的工作表：Sheet1、工资表",
// GBK, the first kMaxListedSheets of a long list with their count after
// them; empty for none.
inline constexpr size_t kMaxListedSheets = 20;
Text SheetListText(const TextList& sheetNames);

}  // namespace tolvane
