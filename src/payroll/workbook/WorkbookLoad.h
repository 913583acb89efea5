#pragma once

#include <string>

#include "file/FileIo.h"
#include "payroll/ExcelSetting.h"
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
    NoSuchSheet,
};

struct WorkbookText {
    WorkbookFailure failure = WorkbookFailure::None;
    Text text;  // "account~#name~#amount\n" per used row
};

// Reads the payroll sheet of the workbook and turns its rows into the
// separated text the text route reads, in memory: nothing is written to disk.
WorkbookText LoadWorkbookText(
    const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers);

// The rows of a used range as separated text, columns taken as `excel` says.
// Rows whose account and name are both empty are left out.
Text TableToSeparatedText(const CellTable& table, const ExcelSetting& excel);

// What the user is told when a workbook could not be read, GBK.
Text WorkbookFailureMessage(WorkbookFailure failure, const Text& sheetName);

}  // namespace tolvane
