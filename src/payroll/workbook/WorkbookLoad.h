#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "file/FileIo.h"
#include "payroll/ExcelSetting.h"
#include "payroll/RecordResults.h"
#include "payroll/workbook/CellTable.h"
#include "payroll/workbook/ExcelBridge.h"
#include "text/Text.h"

namespace tolvane {

enum class WorkbookFailure {
    None,
    NoReader,  // this build cannot read workbooks of this kind
    CannotOpen,
    NotAWorkbook,
    Damaged,
    PasswordProtected,
    TooLarge,
    TooOld,
    NoSuchSheet,
};

struct WorkbookTable {
    WorkbookFailure failure = WorkbookFailure::None;
    CellTable table;
};

// Reads the used range of the payroll sheet of the workbook, in memory:
// nothing is written to disk.
WorkbookTable LoadWorkbookTable(const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers);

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

// What the user is told when a workbook could not be read, GBK.
Text WorkbookFailureMessage(WorkbookFailure failure, const Text& sheetName);

}  // namespace tolvane
