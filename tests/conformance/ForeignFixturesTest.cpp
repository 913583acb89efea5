// Small workbooks shaped the way other programs write them (tests/data/foreign,
// made by MakeForeignFixtures.cpp): each opens with the status a user should
// get, and its first sheet holds the cells that must not be lost.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/ExpectedCells.h"
#include "workbook/SheetReader.h"
#include "workbook/WorkbookKind.h"

namespace tolvane {
namespace {

using Kind = CellValue::Kind;
using test::ExpectCells;
using test::ExpectedCell;

struct FixtureCase {
    const char* file;
    WorkbookStatus status;
    std::string sheet;                // the first sheet's name, when it opens
    std::vector<ExpectedCell> cells;  // the whole first sheet
};

const std::vector<ExpectedCell> kPayrollRows = {
    {1, 1, Kind::Text, "账号", 0},
    {1, 2, Kind::Text, "户名", 0},
    {1, 3, Kind::Text, "金额", 0},
    {2, 1, Kind::Text, "6222020200001234567", 0},
    {2, 2, Kind::Text, "张三", 0},
    {2, 3, Kind::Number, "", 1500.5},
};
std::vector<ExpectedCell> WithSecondRow(std::vector<ExpectedCell> cells)
{
    cells.push_back({3, 1, Kind::Text, "6222020200007654321", 0});
    cells.push_back({3, 2, Kind::Text, "李四", 0});
    cells.push_back({3, 3, Kind::Number, "", 2000});
    return cells;
}

const FixtureCase kCases[] = {
    {"formula_old_ids.xls", WorkbookStatus::Ok, "Sheet1", WithSecondRow(kPayrollRows)},
    {"default_password_rc4.xls", WorkbookStatus::Ok, "Sheet1", WithSecondRow(kPayrollRows)},
    {"default_password_cryptoapi.xls", WorkbookStatus::Ok, "Sheet1", WithSecondRow(kPayrollRows)},
    {"real_password_rc4.xls", WorkbookStatus::PasswordProtected, "", {}},
    {"excel4.xls", WorkbookStatus::TooOld, "", {}},
    {"chart_with_data.xls", WorkbookStatus::Ok, "Sheet1",
        {{1, 2, Kind::Text, "Dawn", 0}, {2, 2, Kind::Number, "", 0.5}}},
    {"empty_shared_string.xlsx", WorkbookStatus::Ok, "S",
        {{1, 1, Kind::Text, "6222020200001234567", 0}, {1, 3, Kind::Text, "张三", 0}}},
    // 1904 serial 1 is 1904-01-02, serial 1463 in the 1900 system; the
    // elapsed time [h]:mm:ss keeps its span of days.
    {"date1904_with_extension.xlsx", WorkbookStatus::Ok, "S",
        {{1, 1, Kind::Date, "", 1463}, {1, 2, Kind::Duration, "", 10.632}}},
    {"backslash_part_names.xlsx", WorkbookStatus::Ok, "S", kPayrollRows},
    {"duplicate_part_names.xlsx", WorkbookStatus::Damaged, "", {}},
    {"default_password_agile.xlsx", WorkbookStatus::Ok, "S", kPayrollRows},
    {"default_password_standard.xlsx", WorkbookStatus::Ok, "S", kPayrollRows},
    {"real_password_agile.xlsx", WorkbookStatus::PasswordProtected, "", {}},
};

class ForeignFixture : public ::testing::TestWithParam<FixtureCase> { };

TEST_P(ForeignFixture, OpensAndKeepsEveryCell)
{
    const FixtureCase& c = GetParam();
    const std::string path = std::string(TOLVANE_TEST_DATA) + "/foreign/" + c.file;
    const std::string extension = path.substr(path.rfind('.') + 1);
    auto source =
        DetectWorkbookKind(path, extension) == WorkbookKind::Xlsx ? MakeXlsxReader() : MakeXlsReader();
    WorkbookStatus status = source->Open(path);
    std::vector<SheetCell> cells;
    if (status == WorkbookStatus::Ok) {
        ASSERT_FALSE(source->SheetNames().empty());
        EXPECT_EQ(source->SheetNames()[0], c.sheet);
        status = source->ReadSheet(0, cells);
    }
    ASSERT_EQ(status, c.status);
    ExpectCells(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Foreign, ForeignFixture, ::testing::ValuesIn(kCases), [](const auto& testCase) {
    std::string name = testCase.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
}  // namespace tolvane
