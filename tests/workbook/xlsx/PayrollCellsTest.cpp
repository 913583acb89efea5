// A hand-made workbook through the whole payroll route: what a real cell holds
// must fail its own row, never pass as "?" or become a second record.
#include <gtest/gtest.h>

#include <string>

#include "HandMadePackage.h"
#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

using test::TempFolder;

std::string Row(int row, const std::string& account, const std::string& name, const std::string& amount)
{
    const std::string r = std::to_string(row);
    auto text = [&](const char* column, const std::string& value) {
        return "<c r=\"" + std::string(column) + r + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
            value + "</t></is></c>";
    };
    return "<row r=\"" + r + "\">" + text("A", account) + text("B", name) + "<c r=\"C" + r + "\"><v>" +
        amount + "</v></c></row>";
}

TEST(PayrollCells, CharacterOutsideGbkOrALineBreakFailsOnlyItsRow)
{
    test::TempFolder dir;
    const std::string path = dir.File("pay.xlsx");
    test::WriteZip(path,
        test::MinimalWorkbook({Row(1, "6228480012345678", "李\xF0\xA0\x80\x80", "1500.5") +
            Row(2, "6228480012345679", "张三&#10;李四", "20") + Row(3, "6228480012345670", "王五", "1")}));
    ValidationState state;
    state.m_srcPath = path;
    ExcelSetting excel;
    excel.m_sheetName = "S";
    EXPECT_EQ(RunValidation(state, excel, {}), "");

    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(GbkToUtf8(state.m_errorText),
        "[1行][6228480012345678~#李?~#1500.5]:\r\n\t姓名(B1单元格)中的字符[𠀀](U+20000)不能用GBK表示!\r\n"
        "[2行][6228480012345679~#张三 李四~#20.]:\r\n\t姓名(B2单元格)含有换行符!\r\n");
    ASSERT_EQ(state.m_records.size(), 3u);
    EXPECT_EQ(state.m_records.At(2, state.m_recordText).status, RecordStatus::Ok);
}

// A conditional format whose number format reuses the amount's format id with
// a date code must not turn the amount into a date, which fails as non-numeric.
TEST(PayrollCells, ConditionalFormatLeavesTheAmountAnAmount)
{
    test::TempFolder dir;
    const std::string path = dir.File("pay.xlsx");
    test::Parts parts =
        test::MinimalWorkbook({"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>6228480012345678</t></is></c>"
                               "<c r=\"B1\" t=\"inlineStr\"><is><t>Zhang San</t></is></c><c r=\"C1\" "
                               "s=\"1\"><v>1500.5</v></c></row>",
            {},
            "<numFmts><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
            "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"
            "<dxfs><dxf><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></dxf></dxfs>"});
    test::WriteZip(path, parts);
    ValidationState state;
    state.m_srcPath = path;
    ExcelSetting excel;
    excel.m_sheetName = "S";
    EXPECT_EQ(RunValidation(state, excel, {}), "");

    EXPECT_EQ(GbkToUtf8(state.m_errorText), "");
    EXPECT_TRUE(state.m_passed);
    EXPECT_EQ(state.m_totalCents, 150050);
}

}  // namespace
}  // namespace tolvane
