// The committed formats workbook written by tests/data/xlsx/make_fixtures.c
// (its payroll workbook is read against the .xls twin in the payroll suite).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandMadePackage.h"
#include "support/ExpectedCells.h"

namespace tolvane {
namespace {

using Kind = CellValue::Kind;
using test::ExpectCells;
using test::ExpectedCell;

std::string Fixture(const char* name)
{
    return std::string(TOLVANE_TEST_DATA) + "/xlsx/" + name;
}

TEST(FormatsWorkbook, TellsDatesFromNumbersByTheirFormat)
{
    auto source = MakeXlsxReader();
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
