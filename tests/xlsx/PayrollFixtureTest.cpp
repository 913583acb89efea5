// The committed workbooks written by tests/data/xlsx/make_fixtures.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandMadePackage.h"

namespace tolvane {
namespace {

using Kind = CellValue::Kind;

struct ExpectedCell {
    uint32_t row;
    uint32_t col;
    Kind kind;
    std::string text;
    double number;
};

std::string Fixture(const char* name)
{
    return std::string(TOLVANE_TEST_DATA) + "/xlsx/" + name;
}

void ExpectCells(const std::vector<SheetCell>& cells, const std::vector<ExpectedCell>& expected)
{
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_EQ(cells[i].row, expected[i].row);
        EXPECT_EQ(cells[i].col, expected[i].col);
        EXPECT_EQ(cells[i].value.kind, expected[i].kind);
        EXPECT_EQ(cells[i].value.text, expected[i].text);
        EXPECT_DOUBLE_EQ(cells[i].value.number, expected[i].number);
    }
}

class PayrollWorkbook : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_source->Open(Fixture("payroll.xlsx")), WorkbookStatus::Ok); }
    std::vector<SheetCell> Read(size_t index)
    {
        std::vector<SheetCell> cells;
        EXPECT_EQ(m_source->ReadSheet(index, cells), WorkbookStatus::Ok);
        return cells;
    }
    std::unique_ptr<SheetSource> m_source = MakeXlsxSource();
};

TEST_F(PayrollWorkbook, ListsSheetsInWorkbookOrder)
{
    EXPECT_EQ(m_source->SheetNames(), (std::vector<std::string> {"Sheet1", "工资表", "Empty", "One"}));
}

TEST_F(PayrollWorkbook, ReadsFirstSheetCellByCell)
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

TEST_F(PayrollWorkbook, KeepsAbsolutePositionsOfASheetStartingAtB3)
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

TEST_F(PayrollWorkbook, ReadsEmptyAndOneCellSheets)
{
    EXPECT_TRUE(Read(2).empty());
    ExpectCells(Read(3), {{1, 1, Kind::Text, "x", 0}});
}

TEST_F(PayrollWorkbook, RefusesASheetIndexBeyondTheList)
{
    std::vector<SheetCell> cells {SheetCell {}};
    EXPECT_EQ(m_source->ReadSheet(4, cells), WorkbookStatus::CannotOpen);
    EXPECT_TRUE(cells.empty());
}

TEST(FormatsWorkbook, TellsDatesFromNumbersByTheirFormat)
{
    auto source = MakeXlsxSource();
    ASSERT_EQ(source->Open(Fixture("formats.xlsx")), WorkbookStatus::Ok);
    std::vector<SheetCell> cells;
    ASSERT_EQ(source->ReadSheet(0, cells), WorkbookStatus::Ok);
    std::vector<SheetCell> values;
    for (const SheetCell& cell : cells) {
        if (cell.col == 2)
            values.push_back(cell);
    }
    const double june30 = 45473;  // 2024-06-30
    ExpectCells(values,
        {
            {1, 2, Kind::Date, "", june30},
            {2, 2, Kind::Date, "", june30},
            {3, 2, Kind::Duration, "", 1.5208333333333333},  // [h]:mm
            {4, 2, Kind::Number, "", 1234.5},
            {5, 2, Kind::Number, "", 0.25},
            {6, 2, Kind::Boolean, "", 1},
            {7, 2, Kind::Boolean, "", 0},
            {8, 2, Kind::Text, "工资 June", 0},
        });
}

}  // namespace
}  // namespace tolvane
