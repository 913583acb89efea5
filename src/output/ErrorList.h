#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "output/ErrorListTitle.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// One record of the error list: the records with errors and those whose
// account repeats, each with its messages.
struct ErrorListRow {
    static constexpr size_t kColumns = 7;
    // 笔号, 行号, 账号, 姓名, 金额, 状态, 信息; GBK.
    std::array<Text, kColumns> cells;
    RecordStatus status = RecordStatus::Error;
    uint8_t faultyFields = 0;  // bit (1 << field) for the account, name and amount columns

    bool IsFaulty(size_t column) const;  // column of `cells`
};

// The header row, GBK.
const std::array<Text, ErrorListRow::kColumns>& ErrorListHeader();

// The records that are not in order, in source order.
std::vector<ErrorListRow> ErrorListRows(const ValidationState& state);

// The list as CSV in UTF-8 with a byte-order mark, lines ending in CRLF: the
// title as the one field of the first line, then the header row and the
// records. A cell a spreadsheet would run as a formula (one that starts with "=", "+",
// "-", "@", a tab or a CR, and is not a plain number) gets a leading "'",
// and the heading of the last column then ends with ErrorListFormulaNote().
std::string ErrorListCsv(const ErrorListTitle& title, const std::vector<ErrorListRow>& rows);
Text ErrorListFormulaNote();

// A worksheet cell holds at most this many characters.
inline constexpr size_t kMaxSheetCellCharacters = 32767;

// The list as an .xlsx workbook of one sheet, in memory: the title in A1,
// the header row below it, the faulty cells filled, every column as wide as its widest text. A cell
// longer than a worksheet holds is cut to fit, ending in ErrorListCutMark().
// Fails with ErrorKind::Unavailable when the workbook library cannot be loaded.
Result<std::string> ErrorListWorkbook(const ErrorListTitle& title, const std::vector<ErrorListRow>& rows);
Text ErrorListCutMark();

// The name proposed for the list of a source (platform encoding): the
// source's name without its extension and "-错误清单.xlsx" ("六月工资.xls"
// gives "六月工资-错误清单.xlsx"); "错误清单.xlsx" without a source.
std::string ErrorListFileName(const std::string& sourcePath);

// Writes the list to `path` (platform encoding), as a workbook when it ends in
// ".xlsx" (any case), else as CSV; atomically, so a failure leaves nothing.
Result<void> WriteErrorList(
    const std::string& path, const ErrorListTitle& title, const std::vector<ErrorListRow>& rows);

// What the user is told when WriteErrorList failed for `cause` at `path`
// (platform encoding) in words of its own: the folder's lock, a reserved
// name, a workbook library that cannot be loaded. Empty for any other cause.
Text ErrorListProblemText(const std::string& path, const Error& cause);

}  // namespace tolvane
