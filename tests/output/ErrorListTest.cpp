#include "output/ErrorList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/FileBytes.h"
#include "../support/TempFolder.h"
#include "payroll/RunValidation.h"
#include "payroll/workbook/CellText.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::TempFolder;
using test::WriteAll;
using test::ReadAll;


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
    const std::string csv = ErrorListCsv({rows[1], rows[3]});
    EXPECT_EQ(csv,
        "\xEF\xBB\xBF"
        "笔号,行号,账号,姓名,金额,状态,信息\r\n"
        "2,2,62883200003112O7,李四,\"1,500\",错误,\"账号非数字；金额非数字[1,500]\"\r\n"
        "4,4,6228480012345679,\"\"\"老\"\"\",0,错误,工资金额错误!\r\n");
}

TEST(ErrorList, WorkbookReadsBackWithTheCellsAsText)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    const std::string path = dir.File("errors.XLSX");
    ASSERT_TRUE(WriteErrorList(path, rows));

    ExcelSetting excel;
    excel.m_sheetName = GBK("错误清单");
    const WorkbookTable read = LoadWorkbookTable(path, excel, WorkbookReaders::Installed());
    ASSERT_EQ(read.failure, WorkbookFailure::None);
    ASSERT_EQ(read.table.RowCount(), rows.size() + 1);
    ASSERT_EQ(read.table.ColumnCount(), ErrorListRow::kColumns);
    auto cell = [&](uint32_t row, uint32_t column) {
        const CellValue* value = read.table.At(row, column);
        return value ? CellToText(*value, CellRole::Plain) : Text();
    };
    for (uint32_t c = 0; c < ErrorListRow::kColumns; ++c)
        EXPECT_EQ(cell(1, c + 1), ErrorListHeader()[c]);
    for (uint32_t r = 0; r < rows.size(); ++r)
        for (uint32_t c = 0; c < ErrorListRow::kColumns; ++c)
            EXPECT_EQ(GbkToUtf8(cell(r + 2, c + 1)), GbkToUtf8(rows[r].cells[c])) << r << "," << c;
}

TEST(ErrorList, FailedWriteLeavesNothing)
{
    TempFolder dir;
    const std::vector<ErrorListRow> rows = ErrorListRows(Checked(dir));
    for (const char* name : {"missing/errors.xlsx", "missing/errors.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteErrorList(dir.File(name), rows));
    }
    EXPECT_EQ(dir.Entries().size(), 1u);  // the source only
}

}  // namespace
}  // namespace tolvane
