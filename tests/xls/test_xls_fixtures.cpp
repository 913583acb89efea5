// Workbooks written by a real writer (tests/data/xls/make_fixtures.pl).
#include <gtest/gtest.h>

#include <cstdio>

#include "XlsTestFiles.h"

namespace tolvane::test {
namespace {

std::string Fixture(const char* name)
{
    return std::string(TOLVANE_TEST_DATA) + "/xls/" + name;
}

TEST(XlsFixtures, PayrollWorkbookCellByCell)
{
    ReadResult book = ReadWorkbook(Fixture("payroll.xls"));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    EXPECT_EQ(book.names, (std::vector<std::string> {"Sheet1", "工资表", "Empty", "One"}));
    ASSERT_EQ(book.sheets.size(), 4u);

    EXPECT_EQ(book.sheets[0],
        (std::vector<SheetCell> {
            TextCell(1, 1, "账号"),
            TextCell(1, 2, "户名"),
            TextCell(1, 3, "金额"),
            TextCell(2, 1, "6228480012345678"),
            TextCell(2, 2, "张三"),
            NumberCell(2, 3, 1500.5),
            TextCell(3, 1, "6228480012345679"),
            TextCell(3, 2, "李四"),
            NumberCell(3, 3, 1234.56),  // cached formula result
            NumberCell(4, 1, 1234567890123),
            TextCell(4, 2, "王五"),
            TextCell(4, 3, "88.80"),
            NumberCell(5, 3, 99),
            TextCell(6, 1, "6228480012345680"),
            TextCell(6, 2, "赵六"),
            NumberCell(6, 3, 0.5),
            NumberCell(7, 1, 6228480012345681.0),
            TextCell(7, 2, "周九"),
            NumberCell(7, 3, 100),
        }));
    EXPECT_EQ(book.sheets[1],
        (std::vector<SheetCell> {
            TextCell(3, 2, "6228480099990001"),
            TextCell(3, 3, "钱七"),
            NumberCell(3, 4, 300),
            TextCell(4, 2, "6228480099990002"),
            TextCell(4, 3, "孙八"),
            NumberCell(4, 4, 2000),
        }));
    EXPECT_TRUE(book.sheets[2].empty());
    EXPECT_EQ(book.sheets[3], (std::vector<SheetCell> {TextCell(1, 1, "x")}));
}

TEST(XlsFixtures, FormulaResultsAndDateFormats)
{
    ReadResult book = ReadWorkbook(Fixture("kinds.xls"));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    // The chart sheet is not a worksheet; the hidden sheet is one.
    EXPECT_EQ(book.names, (std::vector<std::string> {"Kinds", "Hidden"}));
    ASSERT_EQ(book.sheets.size(), 2u);

    std::vector<SheetCell> expected {
        TextCell(1, 1, "abc"),
        BoolCell(1, 2, true),
        BoolCell(1, 3, false),
        ErrorCell(1, 4, "#DIV/0!"),
        ErrorCell(1, 5, "#N/A"),
        // F1 (empty text result) and H1 (empty string) hold no value
        NumberCell(1, 7, 42),
    };
    // One row per number format: a stored number and a formula result with it.
    const bool showsDate[] = {true, true, true, true, false, false, false, false, false};
    for (uint32_t i = 0; i < std::size(showsDate); ++i) {
        for (uint32_t col : {1u, 2u})
            expected.push_back(
                showsDate[i] ? DateCell(i + 2, col, 45000.25) : NumberCell(i + 2, col, 45000.25));
    }
    EXPECT_EQ(book.sheets[0], expected);
    EXPECT_EQ(book.sheets[1], (std::vector<SheetCell> {TextCell(1, 1, "h")}));
}

TEST(XlsFixtures, Dates1904AreMovedToThe1900System)
{
    ReadResult book = ReadWorkbook(Fixture("dates1904.xls"));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    ASSERT_EQ(book.sheets.size(), 1u);
    // Only the date moves; a plain number is not a day count.
    EXPECT_EQ(
        book.sheets[0], (std::vector<SheetCell> {DateCell(1, 1, 43538 + 1462), NumberCell(1, 2, 43538)}));
}

TEST(XlsFixtures, LargeSharedStringTableSpanningContinueRecords)
{
    ReadResult book = ReadWorkbook(Fixture("payroll_3000.xls"));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    ASSERT_EQ(book.sheets.size(), 1u);
    const std::vector<SheetCell>& cells = book.sheets[0];
    ASSERT_EQ(cells.size(), 9000u);
    const char* const family[] = {"张", "李", "王", "赵", "钱", "孙", "周", "吴", "郑", "冯"};
    const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
    for (uint32_t row = 0; row < 3000; ++row) {
        char account[32];
        std::snprintf(account, sizeof account, "62284800%08u", row);
        std::string name = std::string(family[row % 10]) + given[row / 10 % 10] + given[row % 7];
        ASSERT_EQ(cells[row * 3], TextCell(row + 1, 1, account));
        ASSERT_EQ(cells[row * 3 + 1], TextCell(row + 1, 2, name));
        ASSERT_EQ(cells[row * 3 + 2], NumberCell(row + 1, 3, (row * 3719 % 500000) / 100.0));
    }
}

}  // namespace
}  // namespace tolvane::test
