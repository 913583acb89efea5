#include "output/ErrorList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/FileBytes.h"
#include "../support/FixedClock.h"
#include "../support/TempFolder.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "payroll/RunValidation.h"
#include "payroll/workbook/CellText.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

ErrorListTitle Title()
{
    return {"/data/六月工资.xlsx", GBK("某某公司"), "110060001", test::ClockAt(2027, 1, 3, 16, 32, 5)};
}

const char* const kTitleLine =
    "数据来源：六月工资.xlsx　代发单位：某某公司（110060001）　导出时间：2027-01-03 16:32";

// Record 1 is in order; 2 has a letter O in its account and a comma in its
// amount; 3 repeats record 1's account; 4 has a quote in its name.
ValidationState Checked(TempFolder& dir)
{
    ValidationState state;
    state.m_srcPath = dir.Write("pay.txt",
        Utf8ToGbk("6228480012345678~|张三~|1500\n"
                  "62883200003112O7~|李四~|1,500\n"
                  "6228480012345678~|王五~|100\n"
                  "6228480012345679~|\"老\"~|0\n"));
    RunValidation(state, ExcelSetting {}, {});
    return state;
}

TEST(ErrorList, ListsOnlyRecordsThatAreNotInOrder)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    struct Expected {
        const char* record;
        const char* status;
        const char* messages;
        bool accountMarked, amountMarked;
    };
    const Expected expected[] = {
        {"1", "警告：账号同第3笔", "", true, false},
        {"2", "错误", "账号非数字；金额非数字[1,500]", true, true},
        {"3", "警告：账号同第1笔", "账号[6228480012345678]重复!", true, false},
        {"4", "错误", "工资金额错误!", false, true},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].cells[0], expected[i].record);
        EXPECT_EQ(GbkToUtf8(rows[i].cells[5]), expected[i].status);
        EXPECT_EQ(GbkToUtf8(rows[i].cells[6]), expected[i].messages);
        EXPECT_EQ(rows[i].IsFaulty(2), expected[i].accountMarked);
        EXPECT_EQ(rows[i].IsFaulty(4), expected[i].amountMarked);
        EXPECT_FALSE(rows[i].IsFaulty(0) || rows[i].IsFaulty(6));
    }
}

// Past the record limit the records the messages name are listed too, each
// with its own number and fields.
TEST(ErrorList, ListsTheRecordsPastTheLimitThatTheMessagesName)
{
    Text source;
    for (int i = 1; i <= 3'005; ++i)
        source +=
            std::to_string(6228480000000000LL + i) + (i == 3'002 || i == 3'004 ? "~|a~|1\n" : "~|ab~|1\n");
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write("pay.txt", source);
    RunValidation(state, ExcelSetting {}, {});
    const std::vector<ErrorListRow> rows = ErrorListRows(state);
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int record = i == 0 ? 3'002 : 3'004;
        EXPECT_EQ(rows[i].cells[0], std::to_string(record));
        EXPECT_EQ(rows[i].cells[2], std::to_string(6228480000000000LL + record));
        EXPECT_EQ(rows[i].cells[3], "a");
        EXPECT_EQ(GbkToUtf8(rows[i].cells[6]), "姓名长度错误");
    }
}

TEST(ErrorList, CsvIsUtf8WithAByteOrderMarkAndQuotesWhereNeeded)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    const std::string csv = ErrorListCsv(Title(), {rows[1], rows[3]});
    EXPECT_EQ(csv,
        "\xEF\xBB\xBF" + std::string(kTitleLine) +
            "\r\n"
            "笔号,行号,账号,姓名,金额,状态,信息\r\n"
            "2,2,62883200003112O7,李四,\"1,500\",错误,\"账号非数字；金额非数字[1,500]\"\r\n"
            "4,4,6228480012345679,\"\"\"老\"\"\",0,错误,工资金额错误!\r\n");
}

// A cell a spreadsheet would run as a formula is written as text, and the
// heading says why it starts with "'"; a plain number stays a number.
TEST(ErrorList, CsvCellsThatReadAsFormulasGetALeadingQuote)
{
    struct Case {
        const char* name;  // the name cell as read from the source
        const char* written;
    } const cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(1)", "'@SUM(1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"-", "'-"},
        {"-3", "-3"},
        {"+1500.50", "+1500.50"},
        {"-1.", "'-1."},
        {"张=三", "张=三"},
    };
    const std::string note = GbkToUtf8(ErrorListFormulaNote());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorListRow row;
        row.cells = {"1", "1", "6228480012345678", Utf8ToGbk(c.name), "1", GBK("错误"), GBK("姓名错误")};
        const std::string csv = ErrorListCsv(Title(), {row});
        const size_t headerStart = csv.find("\r\n") + 2;
        const size_t bodyStart = csv.find("\r\n", headerStart) + 2;
        EXPECT_EQ(
            csv.substr(bodyStart), std::string("1,1,6228480012345678,") + c.written + ",1,错误,姓名错误\r\n");
        const bool guarded = c.written[0] == '\'' || c.written[1] == '\'';
        EXPECT_EQ(csv.substr(headerStart, bodyStart - 2 - headerStart),
            "笔号,行号,账号,姓名,金额,状态,信息" + (guarded ? note : std::string()));
    }
}

// A worksheet cell holds 32,767 characters: a longer one is cut to fit and
// says so, where the library would otherwise leave the cell out.
TEST(ErrorList, WorkbookCutsACellTooLongForASheet)
{
    TempFolder dir;
    const std::string mark = GbkToUtf8(ErrorListCutMark());
    ErrorListRow row;
    row.cells = {"1", "1", "6228480012345678", GBK("张三"), "1", GBK("错误"), Text()};
    for (size_t i = 0; i < 20000; ++i)
        row.cells[6] += GBK("错；");
    const std::string path = dir.File("long.xlsx");
    ASSERT_TRUE(WriteErrorList(path, Title(), {row}));

    ExcelSetting excel;
    excel.m_sheetName = GBK("错误清单");
    const WorkbookTable read = LoadWorkbookTable(path, excel, WorkbookReaders::Installed());
    ASSERT_EQ(read.failure, WorkbookFailure::None);
    const CellValue* value = read.table.At(3, 7);
    ASSERT_NE(value, nullptr) << "the long cell was left out";
    const std::string cell = GbkToUtf8(CellToText(*value, CellRole::Plain));
    ASSERT_TRUE(cell.ends_with(mark));
    const std::string kept = cell.substr(0, cell.size() - mark.size());
    EXPECT_EQ(GbkToUtf8(row.cells[6]).substr(0, kept.size()), kept);
    // 3 bytes a character in UTF-8, the mark's 11 characters included.
    EXPECT_EQ(cell.size() / 3, kMaxSheetCellCharacters);
    EXPECT_EQ(GbkToUtf8(CellToText(*read.table.At(3, 4), CellRole::Plain)), "张三");
}

TEST(ErrorList, WorkbookReadsBackWithTheCellsAsText)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    const std::string path = dir.File("errors.XLSX");
    ASSERT_TRUE(WriteErrorList(path, Title(), rows));

    ExcelSetting excel;
    excel.m_sheetName = GBK("错误清单");
    const WorkbookTable read = LoadWorkbookTable(path, excel, WorkbookReaders::Installed());
    ASSERT_EQ(read.failure, WorkbookFailure::None);
    ASSERT_EQ(read.table.RowCount(), rows.size() + 2);
    ASSERT_EQ(read.table.ColumnCount(), ErrorListRow::kColumns);
    auto cell = [&](uint32_t row, uint32_t column) {
        const CellValue* value = read.table.At(row, column);
        return value ? CellToText(*value, CellRole::Plain) : Text();
    };
    EXPECT_EQ(GbkToUtf8(cell(1, 1)), kTitleLine);
    for (uint32_t c = 1; c < ErrorListRow::kColumns; ++c)
        EXPECT_EQ(cell(1, c + 1), Text()) << "the title stands alone on its row";
    for (uint32_t c = 0; c < ErrorListRow::kColumns; ++c)
        EXPECT_EQ(cell(2, c + 1), ErrorListHeader()[c]);
    for (uint32_t r = 0; r < rows.size(); ++r)
        for (uint32_t c = 0; c < ErrorListRow::kColumns; ++c)
            EXPECT_EQ(GbkToUtf8(cell(r + 3, c + 1)), GbkToUtf8(rows[r].cells[c])) << r << "," << c;
    // An amount the rules read is a number to add up; a refused one stays text.
    const uint32_t amount = 5;
    ASSERT_EQ(rows[0].cells[4], "1500");
    EXPECT_EQ(read.table.At(3, amount)->kind, CellValue::Kind::Number);
    EXPECT_EQ(read.table.At(3, amount)->number, 1500.0);
    ASSERT_EQ(rows[1].cells[4], "1,500");
    EXPECT_EQ(read.table.At(4, amount)->kind, CellValue::Kind::Text);
}

TEST(ErrorList, ProposedNameFollowsTheSource)
{
    const struct {
        const char* source;
        const char* proposed;
    } cases[] = {
        {"/data/六月工资.xls", "六月工资-错误清单.xlsx"},
        {"/data/pay.2024.txt", "pay.2024-错误清单.xlsx"},
        {"六月工资", "六月工资-错误清单.xlsx"},
        {"/data/.pay", ".pay-错误清单.xlsx"},
        {"", "错误清单.xlsx"},
        {"/data/", "错误清单.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorListFileName(c.source), c.proposed) << c.source;
}

// The first line names what it can, on one line; in the CSV it is one field,
// so a reader taking the list line by line finds the headings on the second.
TEST(ErrorList, TitleNamesTheSourceTheUnitAndTheTime)
{
    const struct {
        const char* source;
        const char* name;
        const char* number;
        const char* title;
        const char* csvLine;  // the CSV's first line after the byte-order mark; null: the title as it is
    } cases[] = {
        {"/data/六月工资.xlsx", "某某公司", "110060001", kTitleLine, nullptr},
        {"pay.txt", "", "110060001", "数据来源：pay.txt　代发单位：110060001　导出时间：2027-01-03 16:32",
            nullptr},
        {"pay.txt", "某某公司", "", "数据来源：pay.txt　代发单位：某某公司　导出时间：2027-01-03 16:32",
            nullptr},
        {"", "", "", "导出时间：2027-01-03 16:32", nullptr},
        {"/data/六月\n工资\t.txt", "", "", "数据来源：六月 工资 .txt　导出时间：2027-01-03 16:32", nullptr},
        {"/data/pay,June.txt", "A\"B", "",
            "数据来源：pay,June.txt　代发单位：A\"B　导出时间：2027-01-03 16:32",
            "\"数据来源：pay,June.txt　代发单位：A\"\"B　导出时间：2027-01-03 16:32\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const ErrorListTitle title {
            c.source, Utf8ToGbk(c.name), c.number, test::ClockAt(2027, 1, 3, 16, 32, 59)};
        EXPECT_EQ(GbkToUtf8(ErrorListTitleText(title)), c.title);
        const std::string csv = ErrorListCsv(title, {});
        EXPECT_EQ(csv,
            "\xEF\xBB\xBF" + std::string(c.csvLine ? c.csvLine : c.title) +
                "\r\n笔号,行号,账号,姓名,金额,状态,信息\r\n");
    }
}

TEST(ErrorList, FailedWriteLeavesNothing)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    for (const char* name : {"missing/errors.xlsx", "missing/errors.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteErrorList(dir.File(name), Title(), rows));
    }
    EXPECT_EQ(dir.Entries().size(), 1u);  // the source only
}

// Without the workbook library the .xlsx list fails, before any call into
// it, and its message points to the CSV list, which needs no library.
TEST(ErrorList, AMissingWorkbookLibraryFailsOnlyTheWorkbook)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    HideOnDemandLibrariesForTest("libxlsxwriter");
    const Result<void> workbook = WriteErrorList(dir.File("errors.xlsx"), Title(), rows);
    const Result<void> csv = WriteErrorList(dir.File("errors.csv"), Title(), rows);
    HideOnDemandLibrariesForTest("");

    ASSERT_FALSE(workbook);
    EXPECT_EQ(workbook.error().kind, ErrorKind::Unavailable);
    EXPECT_EQ(GbkToUtf8(ErrorListProblemText(dir.File("errors.xlsx"), workbook.error())),
        "Excel工作簿组件未安装或者非正常安装，请改为导出CSV文件，或重新安装后重试！");
    EXPECT_FALSE(std::filesystem::exists(dir.File("errors.xlsx")));
    EXPECT_TRUE(csv);
    EXPECT_EQ(ReadAll(dir.File("errors.csv")), ErrorListCsv(Title(), rows));
    EXPECT_TRUE(WriteErrorList(dir.File("errors.xlsx"), Title(), rows)) << "written once the library is back";
}

}  // namespace
}  // namespace tolvane
