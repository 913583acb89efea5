#include "payroll/workbook/WorkbookLoad.h"

#include "payroll/workbook/CellText.h"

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
    }
    return WorkbookFailure::Damaged;
}

uint32_t ColumnOf(int settingColumn)
{
    return settingColumn > 0 ? static_cast<uint32_t>(settingColumn) : 0;
}

}  // namespace

Text TableToSeparatedText(const CellTable& table, const ExcelSetting& excel)
{
    const uint32_t accountColumn = ColumnOf(excel.accountCol);
    const uint32_t nameColumn = ColumnOf(excel.nameCol);
    const uint32_t amountColumn = ColumnOf(excel.amountCol);
    auto text = [](const CellValue* value, CellRole role) {
        return value ? CellToText(*value, role) : Text();
    };

    Text out;
    // Rows without any cell have an empty account and name, so only rows with cells can be written.
    table.ForEachRow([&](uint32_t, std::span<const SheetCell> row) {
        const Text account = text(FindInRow(row, accountColumn), CellRole::Plain);
        const Text name = text(FindInRow(row, nameColumn), CellRole::Plain);
        if (account.empty() && name.empty())
            return;
        out += account;
        out += "~#";
        out += name;
        out += "~#";
        out += text(FindInRow(row, amountColumn), CellRole::Amount);
        out += '\n';
    });
    return out;
}

WorkbookText LoadWorkbookText(
    const ByteInput& workbook, const ExcelSetting& excel, const WorkbookReaders& readers)
{
    WorkbookText result;
    ExcelBridge bridge(readers);
    if (!bridge.Start(workbook)) {
        result.failure = WorkbookFailure::NoReader;
        return result;
    }
    if (const WorkbookStatus opened = bridge.OpenWorkbook(workbook); opened != WorkbookStatus::Ok) {
        result.failure = FailureOf(opened);
        return result;
    }
    if (!bridge.SelectSheet(excel.sheetName)) {
        result.failure = WorkbookFailure::NoSuchSheet;
        return result;
    }
    CellTable table;
    const WorkbookStatus read = bridge.ReadUsedRange(table);
    bridge.ReleaseSheet();
    bridge.CloseWorkbook();
    bridge.Quit();
    result.failure = FailureOf(read);
    if (result.failure == WorkbookFailure::None)
        result.text = TableToSeparatedText(table, excel);
    return result;
}

}  // namespace tolvane
