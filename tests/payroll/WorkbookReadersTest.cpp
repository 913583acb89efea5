// The committed payroll workbooks, one written as .xlsx by libxlsxwriter
// (tests/data/xlsx/make_fixtures.c) and one as .xls by a BIFF8 writer
// (tests/data/xls/make_fixtures.pl), hold the same sheets: both readers must
// return the same cells for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ExpectedCells.h"
#include "workbook/SheetReader.h"

namespace tolvane {
namespace {

using Kind = CellValue::Kind;
using test::ExpectCells;
using test::ExpectedCell;

struct Reader {
    const char* name;
    std::unique_ptr<SheetReader> (*make)();
    const char* fixture;  // under tests/data
};

const Reader kReaders[] = {
    {"xlsx", MakeXlsxReader, "/xlsx/payroll.xlsx"},
    {"xls", MakeXlsReader, "/xls/payroll.xls"},
};

class PayrollWorkbook : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_source->Open(std::string(TOLVANE_TEST_DATA) + GetParam().fixture), WorkbookStatus::Ok);
    }
    std::vector<SheetCell> Read(size_t index)
    {
        std::vector<SheetCell> cells;
        EXPECT_EQ(m_source->ReadSheet(index, cells), WorkbookStatus::Ok);
        return cells;
    }
    std::unique_ptr<SheetReader> m_source = GetParam().make();
};

TEST_P(PayrollWorkbook, ListsSheetsInWorkbookOrder)
{
    EXPECT_EQ(m_source->SheetNames(), (std::vector<std::string> {"Sheet1", "工资表", "Empty", "One"}));
}

TEST_P(PayrollWorkbook, ReadsFirstSheetCellByCell)
{
    ExpectCells(Read(0),
        {
            {1, 1, Kind::Text, "账号", 0},
            {1, 2, Kind::Text, "户名", 0},
            {1, 3, Kind::Text, "金额", 0},
            {2, 1, Kind::Text, "6228480012345678", 0},
            {2, 2, Kind::Text, "张三", 0},
            {2, 3, Kind::Number, "", 1500.5},
            {3, 1, Kind::Text, "6228480012345679", 0},
            {3, 2, Kind::Text, "李四", 0},
            {3, 3, Kind::Number, "", 1234.56},  // a formula's cached result
            {4, 1, Kind::Number, "", 1234567890123},
            {4, 2, Kind::Text, "王五", 0},
            {4, 3, Kind::Text, "88.80", 0},
            {5, 3, Kind::Number, "", 99},
            {6, 1, Kind::Text, "6228480012345680", 0},
            {6, 2, Kind::Text, "赵六", 0},
            {6, 3, Kind::Number, "", 0.5},  // formatted "0.00": still a plain number
            {7, 1, Kind::Number, "", 6228480012345681.0},
            {7, 2, Kind::Text, "周九", 0},
            {7, 3, Kind::Number, "", 100},
        });
}

TEST_P(PayrollWorkbook, KeepsAbsolutePositionsOfASheetStartingAtB3)
{
    ExpectCells(Read(1),
        {
            {3, 2, Kind::Text, "6228480099990001", 0},
            {3, 3, Kind::Text, "钱七", 0},
            {3, 4, Kind::Number, "", 300},
            {4, 2, Kind::Text, "6228480099990002", 0},
            {4, 3, Kind::Text, "孙八", 0},
            {4, 4, Kind::Number, "", 2000},
        });
}

TEST_P(PayrollWorkbook, ReadsEmptyAndOneCellSheets)
{
    EXPECT_TRUE(Read(2).empty());
    ExpectCells(Read(3), {{1, 1, Kind::Text, "x", 0}});
}

TEST_P(PayrollWorkbook, RefusesASheetIndexBeyondTheList)
{
    std::vector<SheetCell> cells {SheetCell {}};
    EXPECT_EQ(m_source->ReadSheet(4, cells), WorkbookStatus::CannotOpen);
    EXPECT_TRUE(cells.empty());
}

INSTANTIATE_TEST_SUITE_P(BothFormats, PayrollWorkbook, ::testing::ValuesIn(kReaders),
    [](const ::testing::TestParamInfo<Reader>& reader) { return std::string(reader.param.name); });

}  // namespace
}  // namespace tolvane
