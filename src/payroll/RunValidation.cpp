#include "payroll/RunValidation.h"

#include <optional>
#include <vector>

#include "payroll/PrecheckedRead.h"
#include "payroll/PreparedRows.h"
#include "payroll/TextSource.h"
#include "payroll/ValidationSummary.h"
#include "payroll/WorkbookSource.h"
#include "payroll/workbook/CExcelBridge.h"
#include "payroll/workbook/RowCheckThread.h"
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

// A payroll of usual size is checked before a thread pays.
constexpr uint64_t kRowsCheckedHere = 4096;
// Slices of a large sheet read side by side: a few for each thread, so that
// the checks can start on the first while the others are still read.
constexpr size_t kSlicesPerThread = 4;
constexpr size_t kRowsPerSlice = 2048;
// A sheet of more rows than are checked here takes a few hundred kilobytes at least.
constexpr uint64_t kSlicedFromBytes = 256 << 10;

// Checks the rows of the payroll sheet as its cells are read. A sheet whose
// used range cannot be told that way is read again whole, from a clean state.
Text CheckWorkbook(ValidationState& state, const ByteInput& input, const ExcelSetting& excel,
    const TextList& ownBankPrefixes, const WorkbookReaders& readers)
{
    // The checks of rows write these too; a workbook that fails or is read again starts from them.
    const Text errorText = state.m_errorText;
    const Text warningText = state.m_warningText;
    const auto startOver = [&] {
        ResetResults(state);
        state.m_fromExcel = true;
        state.m_sourceEncoding = SourceEncoding::Workbook;
        state.m_errorText = errorText;
        state.m_warningText = warningText;
    };

    std::optional<WorkbookSource> source;
    const auto columnsFound = [&](const std::array<uint32_t, kRecordFields>& columns, uint64_t rows) {
        state.m_records.SetSheetColumns(columns);
        source.emplace(state, ownBankPrefixes);
        source->ExpectRows(rows);
    };

    // A large sheet its reader can cut into slices has their rows made and
    // prepared side by side, and checked here slice after slice.
    std::vector<PreparedRows> prepared;
    SliceReading slices;
    slices.threads = DefaultPrecheckThreads();
    slices.mostSlices = kSlicesPerThread * (size_t {slices.threads} + 1);
    slices.rowsPerSlice = kRowsPerSlice;
    slices.fromRows = kRowsCheckedHere;
    slices.fromBytes = kSlicedFromBytes;
    size_t rowsPerSlice = 0;
    slices.start = [&](size_t count, size_t rows) {
        prepared.resize(count);
        rowsPerSlice = rows;
    };
    slices.prepare = [&](size_t slice, PayrollRow& row) {
        PreparedRows& rows = prepared[slice];
        if (rows.rows.empty())
            rows.Reserve(rowsPerSlice);
        source->Prepare(row, rows);
    };
    slices.visit = [&](size_t slice) { return source->OnPreparedRows(prepared[slice]); };
    slices.release = [&](size_t slice) { prepared[slice] = PreparedRows {}; };

    // Any other sheet's rows are checked on a thread of their own while the
    // reading goes on; until those checks have finished, only their thread
    // touches `state`. A sheet that says it spans more rows has them from
    // its first row on.
    uint64_t rowsCheckedHere = 0;
    std::optional<RowCheckThread> checks;
    const auto streamRows = [&](const SliceReading* sliced) {
        return StreamPayrollRows(
            input, excel, readers,
            [&](const std::array<uint32_t, kRecordFields>& columns, uint64_t rows) {
                columnsFound(columns, rows);
                if (rows > kRowsCheckedHere)
                    rowsCheckedHere = kRowsCheckedHere;
            },
            [&](PayrollRow& row) {
                if (rowsCheckedHere < kRowsCheckedHere) {
                    ++rowsCheckedHere;
                    return source->OnRow(row);
                }
                if (!checks)
                    checks.emplace([&](QueuedRow& queued) { source->Prepare(queued); },
                        [&](const QueuedRow& queued) { return source->OnPreparedRow(queued); },
                        [&](const QueuedRow& coming) { source->Prefetch(coming); });
                return checks->Put(row);
            },
            sliced);
    };
    WorkbookStream streamed = streamRows(slices.threads > 0 ? &slices : nullptr);
    prepared.clear();
    if (streamed.readAgainInOneGo) {
        source.reset();
        startOver();
        streamed = streamRows(nullptr);
    }
    if (checks)
        checks->Finish();
    if (streamed.failure == WorkbookFailure::NoReader)
        return ReportNoReader(state);
    if (source && (streamed.failure != WorkbookFailure::None || streamed.needsWholeSheet)) {
        source.reset();
        startOver();
    }
    if (streamed.failure != WorkbookFailure::None)
        return ReportUnreadableWorkbook(state, WorkbookFailureMessage(streamed.failure, excel.m_sheetName));
    if (!streamed.needsWholeSheet)
        return {};

    const WorkbookTable workbook = LoadWorkbookTable(input, excel, readers);
    if (workbook.failure == WorkbookFailure::NoReader)
        return ReportNoReader(state);
    if (workbook.failure != WorkbookFailure::None)
        return ReportUnreadableWorkbook(state, WorkbookFailureMessage(workbook.failure, excel.m_sheetName));
    state.m_records.SetSheetColumns(PayrollColumns(workbook.table, excel));
    source.emplace(state, ownBankPrefixes);
    bool reading = true;
    ForEachPayrollRow(workbook.table, excel, [&](const PayrollRow& row) { reading = reading && source->OnRow(row); });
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

}  // namespace tolvane
