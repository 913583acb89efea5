#include "payroll/RunValidation.h"

#include <optional>

#include "payroll/TextRoute.h"
#include "payroll/ValidationSummary.h"
#include "payroll/WorkbookRoute.h"
#include "payroll/workbook/CExcelBridge.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

bool IsWorkbookPath(const std::string& path)
{
    // Paths are UTF-8 while the name split reads GBK characters; converted
    // first, a UTF-8 byte before the "." cannot swallow it.
    const Text extension = SplitFileName(Utf8ToGbk(path)).extension;
    return extension == "xls" || extension == "xlsx";
}

// No reader for the workbook at all: reported as a warning and the load ends
// before any reading or summary, the way a missing spreadsheet program is.
Text ReportNoReader(ValidationState& state)
{
    const Text& message = GBK("Excel未安装或者非正常安装，请重新安装后重试!");
    state.m_valid = false;
    state.m_passed = false;
    state.m_warningText = message;
    state.m_messageText += GBK("警告信息：\r\n");
    state.m_messageText += message;
    return message;
}

// A workbook that could not be read fails the validation without records;
// the screen shows it as a failed check with the reason in its error section.
Text ReportUnreadableWorkbook(ValidationState& state, const Text& message)
{
    state.m_valid = false;
    state.m_passed = false;
    state.m_recordCount = 0;
    state.m_totalText = "Error";
    state.m_errorText = message;
    state.m_messageText = GBK("验证失败！\r\n");
    state.m_messageText += GBK("错误信息：\r\n");
    state.m_messageText += message;
    return message;
}

// Checks the rows of the payroll sheet as its cells are read. A sheet whose
// used range cannot be told that way is checked from its used range, read
// whole, from a clean state.
Text CheckWorkbook(ValidationState& state, const ByteInput& input, const ExcelSetting& excel,
    const TextList& ownBankPrefixes, const WorkbookReaders& readers)
{
    // The checks of rows write these too; a workbook that fails or is read whole starts from them.
    const Text errorText = state.m_errorText;
    const Text warningText = state.m_warningText;

    std::optional<WorkbookRoute> source;
    const WorkbookStream streamed = StreamPayrollRows(
        input, excel, readers,
        [&](const std::array<uint32_t, kRecordFields>& columns, uint64_t rows) {
            state.m_records.SetSheetColumns(columns);
            source.emplace(state, ownBankPrefixes);
            source->ExpectRows(rows);
        },
        [&](PayrollRow& row) { return source->OnRow(row); });
    if (streamed.failure == WorkbookFailure::NoReader)
        return ReportNoReader(state);
    if (source && (streamed.failure != WorkbookFailure::None || streamed.needsWholeSheet)) {
        source.reset();
        ResetResults(state);
        state.m_fromExcel = true;
        state.m_sourceEncoding = SourceEncoding::Workbook;
        state.m_errorText = errorText;
        state.m_warningText = warningText;
    }
    state.m_workbookSheets = streamed.sheetNames;
    if (streamed.failure != WorkbookFailure::None)
        return ReportUnreadableWorkbook(state, WorkbookFailureMessage(streamed.failure, excel.m_sheetName));
    if (!streamed.needsWholeSheet)
        return {};

    state.m_records.SetSheetColumns(PayrollColumns(streamed.table, excel));
    source.emplace(state, ownBankPrefixes);
    bool reading = true;
    ForEachPayrollRow(
        streamed.table, excel, [&](const PayrollRow& row) { reading = reading && source->OnRow(row); });
    return {};
}

}  // namespace

Text RunValidation(ValidationState& state, const ExcelSetting& excel, const TextList& ownBankPrefixes)
{
    return RunValidation(state, excel, ownBankPrefixes, WorkbookReaders::Installed());
}

Text RunValidation(ValidationState& state, const ExcelSetting& excel, const TextList& ownBankPrefixes,
    const WorkbookReaders& readers)
{
    return RunValidation(state, ByteInput(state.m_srcPath), excel, ownBankPrefixes, readers);
}

Text RunValidation(ValidationState& state, const ByteInput& input, const ExcelSetting& excel,
    const TextList& ownBankPrefixes, const WorkbookReaders& readers)
{
    ResetResults(state);
    if (IsWorkbookPath(input.Name())) {
        state.m_fromExcel = true;
        state.m_sourceEncoding = SourceEncoding::Workbook;
        if (Text message = CheckWorkbook(state, input, excel, ownBankPrefixes, readers); !message.empty())
            return message;
    } else {
        ReadTextSource(state, input, ownBankPrefixes);
    }
    SummarizeValidation(state);
    return {};
}

Text ValidationMessageBoxText(const ValidationState& state, const Text& message)
{
    const Text sheets = SheetListText(state.m_workbookSheets);
    return sheets.empty() || message.empty() ? message : message + "\r\n" + sheets;
}

}  // namespace tolvane
