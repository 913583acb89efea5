// Hand-written sheet parts: every cell type, positions, string items and dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandMadePackage.h"

namespace tolvane {
namespace {

using test::TempFolder;
using Kind = CellValue::Kind;
using test::MinimalWorkbook;
using test::ReadFirstSheet;
using test::WorkbookParts;

struct Cell {
    uint32_t row;
    uint32_t col;
    Kind kind;
    std::string text;
    double number;
};

struct SheetCase {
    const char* name;
    WorkbookParts workbook;
    WorkbookStatus status;
    std::vector<Cell> cells;
};

const std::string kDateStyles =
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\"/><numFmt numFmtId=\"165\" "
    "formatCode=\"0.00&quot;d&quot;\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf "
    "numFmtId=\"165\"/></cellXfs>";

// Elapsed time, as a custom code (index 1) and as the built-in [h]:mm:ss (index 2).
const std::string kDurationStyles =
    "<numFmts><numFmt numFmtId=\"166\" formatCode=\"[mm]:ss\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"166\"/><xf numFmtId=\"46\"/><xf numFmtId=\"14\"/></cellXfs>";

// An amount with its thousands separator (index 1) and a built-in date (index
// 2), beside conditional formats whose number formats reuse both ids with
// other codes: those apply only while their condition holds.
std::string StylesWithConditionalFormat(const std::string& dxfFormat)
{
    return "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs>"
           "<dxfs count=\"1\"><dxf>" +
        dxfFormat + "<fill/></dxf></dxfs>";
}
const std::string kAmountAndDate =
    "<row r=\"1\"><c r=\"C1\" s=\"1\"><v>1500.5</v></c><c r=\"D1\" s=\"2\"><v>42062</v></c></row>";

// What a recent spreadsheet writes after the sheet list: an extension holding
// a workbookPr of its own namespace, without the date system.
const std::string kWorkbookPrExtension =
    "<extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
    "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
    "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>";

const std::vector<SheetCase> kSheetCases = {
    {"SharedString", {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", {"<t>a</t>", "<t>工资</t>"}},
        WorkbookStatus::Ok, {{1, 1, Kind::Text, "工资", 0}}},
    {"EmptySharedStringHoldsNoValue", {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {"<t/>"}},
        WorkbookStatus::Ok, {}},
    {"SharedStringCellWithAnEmptyIndexIsEmpty",
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v/></c><c r=\"B1\" t=\"s\"><v> </v></c>"
         "<c r=\"C1\" t=\"s\"><v>0</v></c></row>",
            {"<t>a</t>"}},
        WorkbookStatus::Ok, {{1, 3, Kind::Text, "a", 0}}},
    {"InlineString",
        {"<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> in </t></is></c></row>"},
        WorkbookStatus::Ok, {{2, 2, Kind::Text, " in ", 0}}},
    {"InlineStringUnderAnotherType",
        {"<row r=\"1\"><c r=\"A1\"><is><t>x</t></is></c><c r=\"B1\" t=\"s\"><is><t>y</t></is></c>"
         "<c r=\"C1\" t=\"n\"><is><t>z</t></is><v>2</v></c></row>"},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Text, "x", 0}, {1, 2, Kind::Text, "y", 0}, {1, 3, Kind::Number, "", 2}}},
    {"FormulaTextResult", {"<row r=\"1\"><c r=\"A1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c></row>"},
        WorkbookStatus::Ok, {{1, 1, Kind::Text, "ab", 0}}},
    {"FormulaWithoutCachedValue", {"<row r=\"1\"><c r=\"A1\"><f>1+1</f></c><c r=\"B1\" s=\"1\"/></row>"},
        WorkbookStatus::Ok, {}},
    {"Numbers", {"<row r=\"1\"><c r=\"A1\"><v>-1.5E3</v></c><c r=\"B1\" t=\"n\"><v> 42 </v></c></row>"},
        WorkbookStatus::Ok, {{1, 1, Kind::Number, "", -1500}, {1, 2, Kind::Number, "", 42}}},
    {"Booleans", {"<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c></row>"},
        WorkbookStatus::Ok, {{1, 1, Kind::Boolean, "", 1}, {1, 2, Kind::Boolean, "", 0}}},
    {"Errors",
        {"<row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"B1\" "
         "t=\"e\"><v>#N/A</v></c></row>"},
        WorkbookStatus::Ok, {{1, 1, Kind::Error, "#DIV/0!", 0}, {1, 2, Kind::Error, "#N/A", 0}}},
    {"IsoDate", {"<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-06-30T12:00:00</v></c></row>"}, WorkbookStatus::Ok,
        {{1, 1, Kind::Date, "", 45473.5}}},
    {"IsoDateIgnoresThe1904System",
        {"<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-06-30</v></c></row>", {}, "", "date1904=\"1\""},
        WorkbookStatus::Ok, {{1, 1, Kind::Date, "", 45473}}},
    {"DateStyles",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45473</v></c><c r=\"B1\" s=\"2\"><v>45473.25</v></c>"
         "<c r=\"C1\" s=\"3\"><v>7</v></c><c r=\"D1\" s=\"0\"><v>7</v></c><c r=\"E1\" "
         "s=\"99\"><v>7</v></c></row>",
            {}, kDateStyles},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Date, "", 45473}, {1, 2, Kind::Date, "", 45473.25}, {1, 3, Kind::Number, "", 7},
            {1, 4, Kind::Number, "", 7}, {1, 5, Kind::Number, "", 7}}},
    {"Date1904SerialsMoveToThe1900System",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>44011</v></c><c r=\"B1\"><v>44011</v></c></row>", {},
            kDateStyles, "date1904=\"1\""},
        WorkbookStatus::Ok, {{1, 1, Kind::Date, "", 45473}, {1, 2, Kind::Number, "", 44011}}},
    {"Date1904WrittenAsTrue",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row>", {}, kDateStyles, "date1904=\"true\""},
        WorkbookStatus::Ok, {{1, 1, Kind::Date, "", 1462}}},
    {"Date1904KeptBesideAnExtensionWorkbookPr",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>", {}, kDateStyles, "date1904=\"1\"",
            kWorkbookPrExtension},
        WorkbookStatus::Ok, {{1, 1, Kind::Date, "", 1463}}},
    {"ElapsedTimesAreDurationsThatThe1904SystemLeavesAlone",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>10.5</v></c><c r=\"B1\" s=\"2\"><v>0.25</v></c>"
         "<c r=\"C1\" s=\"3\"><v>1</v></c></row>",
            {}, kDurationStyles, "date1904=\"1\""},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Duration, "", 10.5}, {1, 2, Kind::Duration, "", 0.25}, {1, 3, Kind::Date, "", 1463}}},
    {"ConditionalDateFormatLeavesTheAmountANumber",
        {kAmountAndDate, {},
            StylesWithConditionalFormat("<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>")},
        WorkbookStatus::Ok, {{1, 3, Kind::Number, "", 1500.5}, {1, 4, Kind::Date, "", 42062}}},
    {"ConditionalPercentFormatLeavesTheBuiltInDateADate",
        {kAmountAndDate, {}, StylesWithConditionalFormat("<numFmt numFmtId=\"14\" formatCode=\"0.00%\"/>")},
        WorkbookStatus::Ok, {{1, 3, Kind::Number, "", 1500.5}, {1, 4, Kind::Date, "", 42062}}},
    {"MissingReferencesFollowThePreviousCellAndRow",
        {"<row><c><v>1</v></c><c><v>2</v></c></row>"
         "<row r=\"5\"><c r=\"C5\"><v>3</v></c><c><v>4</v></c></row>"
         "<row><c><v>5</v></c></row>"},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Number, "", 1}, {1, 2, Kind::Number, "", 2}, {5, 3, Kind::Number, "", 3},
            {5, 4, Kind::Number, "", 4}, {6, 1, Kind::Number, "", 5}}},
    {"OutOfOrderCellsComeBackRowMajor",
        {"<row r=\"2\"><c r=\"B2\"><v>3</v></c><c r=\"A2\"><v>2</v></c></row>"
         "<row r=\"1\"><c r=\"A1\"><v>0</v></c><c r=\"A1\"><v>1</v></c></row>"},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Number, "", 1}, {2, 1, Kind::Number, "", 2}, {2, 2, Kind::Number, "", 3}}},
    {"LargestReference", {"<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"}, WorkbookStatus::Ok,
        {{1048576, 16384, Kind::Number, "", 1}}},
    {"RichTextRunsJoinedWithoutPhoneticGuides",
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>李</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>り</t></rPh><r><t>四</t></r></is></c></row>",
            {"<r><rPr><b/></rPr><t>张</t></r><r><t>三</t></r><rPh sb=\"0\" eb=\"2\"><t>ちょうさん</t></rPh>"
             "<phoneticPr fontId=\"1\"/>"}},
        WorkbookStatus::Ok, {{1, 1, Kind::Text, "张三", 0}, {1, 2, Kind::Text, "李四", 0}}},
    {"EscapedCharacters",
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
         "t=\"inlineStr\"><is><t>a_x000D_b</t></is></c>"
         "<c r=\"C1\" t=\"str\"><v>_xD83D__xDE00_</v></c></row>",
            {"<t>A_x0042_C_x005F_x0044_</t>"}},
        WorkbookStatus::Ok,
        {{1, 1, Kind::Text, "ABC_x0044_", 0}, {1, 2, Kind::Text, "a\rb", 0},
            {1, 3, Kind::Text, "\xF0\x9F\x98\x80", 0}}},

    {"ColumnBeyondXFD", {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"}, WorkbookStatus::Damaged, {}},
    {"RowBeyondTheLastRow", {"<row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row>"}, WorkbookStatus::Damaged,
        {}},
    {"RowNumberBeyondTheLastRow", {"<row r=\"1048577\"/>"}, WorkbookStatus::Damaged, {}},
    {"RowZero", {"<row r=\"0\"/>"}, WorkbookStatus::Damaged, {}},
    {"MalformedReference", {"<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"}, WorkbookStatus::Damaged, {}},
    {"UnnumberedCellPastXFD", {"<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>"},
        WorkbookStatus::Damaged, {}},
    {"UnknownType", {"<row r=\"1\"><c r=\"A1\" t=\"x\"><v>1</v></c></row>"}, WorkbookStatus::Damaged, {}},
    {"NumberThatDoesNotParse", {"<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>"}, WorkbookStatus::Damaged,
        {}},
    {"BooleanThatDoesNotParse", {"<row r=\"1\"><c r=\"A1\" t=\"b\"><v>2</v></c></row>"},
        WorkbookStatus::Damaged, {}},
    {"DateThatDoesNotParse", {"<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-02-30</v></c></row>"},
        WorkbookStatus::Damaged, {}},
    {"SharedStringIndexOutsideTheTable",
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", {"<t>a</t>"}}, WorkbookStatus::Damaged, {}},
    {"SharedStringWithoutATable", {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"},
        WorkbookStatus::Damaged, {}},
    {"BrokenTag", {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></ro>"}, WorkbookStatus::Damaged, {}},
};

class SheetCells : public ::testing::TestWithParam<SheetCase> { };

TEST_P(SheetCells, ReadAsWritten)
{
    const SheetCase& sheet = GetParam();
    TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    test::WriteZip(path, MinimalWorkbook(sheet.workbook));

    const test::SheetRead read = ReadFirstSheet(path);
    ASSERT_EQ(read.status, sheet.status);
    ASSERT_EQ(read.cells.size(), sheet.cells.size());
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        const SheetCell& got = read.cells[i];
        const Cell& want = sheet.cells[i];
        EXPECT_EQ(got.row, want.row);
        EXPECT_EQ(got.col, want.col);
        EXPECT_EQ(got.value.kind, want.kind);
        EXPECT_EQ(got.value.text, want.text);
        EXPECT_DOUBLE_EQ(got.value.number, want.number);
    }
}

INSTANTIATE_TEST_SUITE_P(Xlsx, SheetCells, ::testing::ValuesIn(kSheetCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Some writers put every element under a prefix instead of a default namespace.
TEST(PrefixedElements, AreMatchedByTheirLocalNames)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    test::Parts parts = MinimalWorkbook({"", {"<t>unused</t>"}});
    parts["xl/workbook.xml"] = "<x:workbook xmlns:x=\"" + main + "\" xmlns:rel=\"" + rel +
        "\"><x:sheets><x:sheet name=\"S\" sheetId=\"1\" rel:id=\"rId1\"/></x:sheets></x:workbook>";
    parts["xl/sharedStrings.xml"] = "<x:sst xmlns:x=\"" + main +
        "\"><x:si><x:r><x:t>前</x:t></x:r>"
        "<x:rPh><x:t>skip</x:t></x:rPh><x:r><x:t>缀</x:t></x:r></x:si></x:sst>";
    parts["xl/worksheets/sheet1.xml"] = "<x:worksheet xmlns:x=\"" + main +
        "\"><x:sheetData><x:row x:r=\"2\">"
        "<x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c><x:c><x:v>5</x:v></x:c>"
        "</x:row></x:sheetData></x:worksheet>";
    TempFolder folder;
    const std::string path = folder.File("prefixed.xlsx");
    test::WriteZip(path, parts);

    const test::SheetRead read = ReadFirstSheet(path);
    ASSERT_EQ(read.status, WorkbookStatus::Ok);
    ASSERT_EQ(read.cells.size(), 2u);
    EXPECT_EQ(read.cells[0].value.text, "前缀");
    EXPECT_EQ(read.cells[1].row, 2u);
    EXPECT_EQ(read.cells[1].col, 3u);
    EXPECT_EQ(read.cells[1].value.number, 5);
}

}  // namespace
}  // namespace tolvane
