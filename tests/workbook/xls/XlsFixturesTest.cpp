// Workbooks written by a real writer (tests/data/xls/make_fixtures.pl); the
// payroll workbook is read against its .xlsx twin in the payroll suite.
#include <gtest/gtest.h>

#include <cstdio>

#include "XlsTestFiles.h"

namespace tolvane::test {
namespace {

std::string Fixture(const char* name)
{
    return std::string(TOLVANE_TEST_DATA) + "/xls/" + name;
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
