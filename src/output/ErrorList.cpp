#include "output/ErrorList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <xlsxwriter.h>

#include "base/ondemand/OnDemandProbes.h"
#include "file/FileIo.h"
#include "file/PathText.h"
#include "file/ScratchFile.h"
#include "output/OutputProblem.h"
#include "payroll/RecordChecker.h"
#include "payroll/RecordListing.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

constexpr size_t kFirstFieldColumn = 2;  // the account; name and amount follow

Text MessageCell(const Text& messages)
{
    // "\t账号长度错误!\r\n\t金额非数字[x]\r\n" -> "账号长度错误!；金额非数字[x]"
    Text cell;
    size_t start = 0;
    while (start < messages.size()) {
        size_t end = messages.find("\r\n", start);
        if (end == Text::npos)
            end = messages.size();
        std::string_view line(messages.data() + start, end - start);
        while (line.starts_with('\t'))
            line.remove_prefix(1);
        if (!line.empty()) {
            if (!cell.empty())
                cell += GBK("；");
            cell += line;
        }
        start = end + 2;
    }
    return cell;
}

std::string CsvField(const std::string& utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A spreadsheet takes a cell that starts like this for a formula, and one
// from a payroll source may run a command (=HYPERLINK(...), +cmd|...); a plain
// number such as an amount of -3 is only a number and stays as it is.
bool ReadsAsFormula(std::string_view cell)
{
    if (cell.empty() || std::string_view("=+-@\t\r").find(cell.front()) == std::string_view::npos)
        return false;
    std::string_view rest = cell.substr(1);
    if (cell.front() != '-' && cell.front() != '+')
        return true;
    const size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const bool number = !whole.empty() && digits(whole) && digits(fraction) &&
        (point == std::string_view::npos || !fraction.empty());
    return !number;
}

// The longest start of a UTF-8 text that holds at most `limit` characters.
std::string_view FirstCharacters(std::string_view utf8, size_t limit)
{
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (characters == limit)
            return utf8.substr(0, i);
        ++characters;
    }
    return utf8;
}

// A cell as a worksheet holds it: one longer than a cell may be is cut, and
// says so at its end.
std::string SheetCell(const Text& gbk)
{
    std::string utf8 = GbkToUtf8(gbk);
    if (FirstCharacters(utf8, kMaxSheetCellCharacters).size() == utf8.size())
        return utf8;
    const std::string mark = GbkToUtf8(ErrorListCutMark());
    const auto markCharacters = static_cast<size_t>(std::count_if(
        mark.begin(), mark.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return std::string(FirstCharacters(utf8, kMaxSheetCellCharacters - markCharacters)) + mark;
}

constexpr size_t kAmountColumn = 4;

// The sheet's first record row: the title and the header row come before it.
constexpr size_t kTableRow = 2;

// An amount text the rules read, in yuan; none for one they refused.
std::optional<double> AmountInYuan(const Text& amount)
{
    const AmountReading reading = ReadAmount(amount);
    if (amount.empty() || reading.notNumeric || reading.tooManyDecimals || reading.cents == INT64_MAX)
        return std::nullopt;
    return static_cast<double>(reading.cents) / 100.0;
}

// Columns in Excel's units, about one per narrow character; GBK spends two
// bytes on a wide one, so the byte count is close to the width.
double ColumnWidth(size_t column, const std::vector<ErrorListRow>& rows)
{
    size_t widest = ErrorListHeader()[column].size();
    for (const ErrorListRow& row : rows)
        widest = std::max(widest, row.cells[column].size());
    return static_cast<double>(std::min<size_t>(widest, 80)) + 2;
}

}  // namespace

bool ErrorListRow::IsFaulty(size_t column) const
{
    if (column < kFirstFieldColumn || column >= kFirstFieldColumn + kRecordFields)
        return false;
    return faultyFields & (1u << (column - kFirstFieldColumn));
}

const std::array<Text, ErrorListRow::kColumns>& ErrorListHeader()
{
    using enum RecordListColumn;
    static const std::array<Text, ErrorListRow::kColumns> header = {RecordHeading(Record),
        RecordHeading(Line), RecordHeading(Account), RecordHeading(Name), RecordHeading(Amount),
        RecordHeading(Status), GBK("信息")};
    return header;
}

std::vector<ErrorListRow> ErrorListRows(const ValidationState& state)
{
    std::vector<ErrorListRow> rows;
    const RecordResults& records = state.m_records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records.Entry(i).status == RecordStatus::Ok)
            continue;
        const RecordResult record = records.At(i, state.m_recordText);
        ErrorListRow row;
        row.status = record.status;
        row.faultyFields = record.faultyFields;
        // A repeated account is what a warning is about: its cell is the one to mark.
        if (!record.sameAccount.empty())
            row.faultyFields |= 1u << static_cast<unsigned>(RecordField::Account);
        row.cells = {std::to_string(record.record), std::to_string(record.line), Text(record.account),
            Text(record.name), Text(record.amount), StatusText(record),
            MessageCell(records.Messages(i, state.m_recordText))};
        rows.push_back(std::move(row));
    }
    return rows;
}

Text ErrorListCutMark()
{
    return GBK("……（内容过长，已截断）");
}

Text ErrorListFormulaNote()
{
    return GBK("（以'开头的单元格原以=、+、-、@、制表符或回车开头，已加'以防被当作公式）");
}

std::string ErrorListCsv(const ErrorListTitle& title, const std::vector<ErrorListRow>& rows)
{
    bool guarded = false;
    std::string body;
    for (const ErrorListRow& row : rows) {
        for (size_t c = 0; c < row.cells.size(); ++c) {
            if (c > 0)
                body += ',';
            std::string cell = GbkToUtf8(row.cells[c]);
            if (ReadsAsFormula(cell)) {
                cell.insert(0, 1, '\'');
                guarded = true;
            }
            body += CsvField(cell);
        }
        body += "\r\n";
    }
    // The heading row tells the reader why a cell starts with "'".
    std::array<Text, ErrorListRow::kColumns> header = ErrorListHeader();
    if (guarded)
        header.back() += ErrorListFormulaNote();
    std::string csv = "\xEF\xBB\xBF" + CsvField(GbkToUtf8(ErrorListTitleText(title))) + "\r\n";
    for (size_t c = 0; c < header.size(); ++c) {
        if (c > 0)
            csv += ',';
        csv += CsvField(GbkToUtf8(header[c]));
    }
    return csv + "\r\n" + body;
}

Result<std::string> ErrorListWorkbook(const ErrorListTitle& title, const std::vector<ErrorListRow>& rows)
{
    // The first call into a library that cannot be loaded would end the program.
    if (!XlsxWriterLoads())
        return Error {ErrorKind::Unavailable};
    // libxlsxwriter writes only to a named file: a private temporary one,
    // whose bytes the atomic writer then puts in place.
    ScratchFile scratch("tolvane-list");
    if (scratch.Path().empty())
        return Error {ErrorKind::Write, errno};
    lxw_workbook_options options {};
    options.tmpdir = const_cast<char*>(scratch.LibraryTempFolder().c_str());
    lxw_workbook* workbook = scratch.LibraryTempFolder().empty()
        ? workbook_new(scratch.Path().c_str())
        : workbook_new_opt(scratch.Path().c_str(), &options);
    if (!workbook)
        return Error {ErrorKind::Write, errno};
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, GbkToUtf8(GBK("错误清单")).c_str());
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_bg_color(header, 0xD9D9D9);
    lxw_format* error = workbook_add_format(workbook);
    format_set_bg_color(error, 0xFFC7CE);
    lxw_format* warning = workbook_add_format(workbook);
    format_set_bg_color(warning, 0xFFEB9C);
    lxw_format* yuan = workbook_add_format(workbook);
    format_set_num_format(yuan, "#,##0.00");

    // The title runs on over the empty cells beside it; the widths are the table's.
    worksheet_write_string(sheet, 0, 0, SheetCell(ErrorListTitleText(title)).c_str(), nullptr);
    for (size_t c = 0; c < ErrorListRow::kColumns; ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        worksheet_write_string(sheet, 1, column, GbkToUtf8(ErrorListHeader()[c]).c_str(), header);
        worksheet_set_column(sheet, column, column, ColumnWidth(c, rows), nullptr);
    }
    // A sheet holds 1,048,576 rows; a list longer than that is cut there.
    const size_t kept = std::min<size_t>(rows.size(), LXW_ROW_MAX - kTableRow);
    for (size_t r = 0; r < kept; ++r) {
        const ErrorListRow& row = rows[r];
        const auto sheetRow = static_cast<lxw_row_t>(r + kTableRow);
        for (size_t c = 0; c < ErrorListRow::kColumns; ++c) {
            lxw_format* fill =
                row.IsFaulty(c) ? (row.status == RecordStatus::Error ? error : warning) : nullptr;
            // Every cell as text, a long account read as a number would lose
            // digits; only an amount the rules read is a number, to add up.
            const auto column = static_cast<lxw_col_t>(c);
            const std::optional<double> amount =
                c == kAmountColumn && !row.IsFaulty(c) ? AmountInYuan(row.cells[c]) : std::nullopt;
            const lxw_error put = amount
                ? worksheet_write_number(sheet, sheetRow, column, *amount, yuan)
                : worksheet_write_string(sheet, sheetRow, column, SheetCell(row.cells[c]).c_str(), fill);
            if (put != LXW_NO_ERROR) {
                workbook_close(workbook);
                return Error {ErrorKind::Write, 0};
            }
        }
    }
    worksheet_freeze_panes(sheet, kTableRow, 0);
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return Error {ErrorKind::Write, 0};
    return ReadFileBytes(scratch.Path());
}

Text ErrorListProblemText(const std::string& path, const Error& cause)
{
    if (cause.kind == ErrorKind::Unavailable)
        return GBK("Excel工作簿组件未安装或者非正常安装，请改为导出CSV文件，或重新安装后重试！");
    return FolderProblemText(GBK("错误清单"), path, cause);
}

std::string ErrorListFileName(const std::string& sourcePath)
{
    const std::string list = GbkToUtf8(GBK("错误清单.xlsx"));
    std::string stem(FileNamePart(sourcePath));
    // A leading dot names a hidden file, not an extension.
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0)
        stem.erase(dot);
    return stem.empty() ? list : stem + "-" + list;
}

Result<void> WriteErrorList(
    const std::string& path, const ErrorListTitle& title, const std::vector<ErrorListRow>& rows)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!lower.ends_with(".xlsx"))
        return WriteFileAtomically(path, ErrorListCsv(title, rows));
    const Result<std::string> workbook = ErrorListWorkbook(title, rows);
    if (!workbook)
        return workbook.error();
    return WriteFileAtomically(path, *workbook);
}

}  // namespace tolvane
