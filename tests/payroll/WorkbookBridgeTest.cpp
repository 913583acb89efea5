#include <gtest/gtest.h>

#include "FakeSheetReader.h"
#include "PayrollTestSupport.h"
#include "payroll/workbook/SheetNameMatch.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkLiteral.h"
#include "workbook/WorkbookKind.h"

namespace tolvane {
namespace {

using test::TempFolder;

using test::Cell;
using test::FakeReaders;
using test::FakeWorkbook;
using test::Shown;

TEST(SheetLookup, NamesMatchRegardlessOfLetterCase)
{
    const std::vector<std::string> names = {"Sheet1", "工资表", "ΩΜΕΓΑ", "ЗАРПЛАТА", "Sheet1"};
    struct {
        const char* typed;  // UTF-8, looked up as GBK
        std::optional<size_t> found;
    } const cases[] = {
        {"Sheet1", 0},
        {"sheet1", 0},
        {"SHEET1", 0},
        {"工资表", 1},
        {"ωμεγα", 2},
        {"зарплата", 3},
        {"Sheet", std::nullopt},
        {"", std::nullopt},
        {"Sheet1 ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSheet(names, Utf8ToGbk(c.typed)), c.found) << c.typed;

    EXPECT_EQ(FoldSheetName("ÄÖÜ ĀĹŸ ΆΏ Ё Ａ"), "äöü āĺÿ άώ ё ａ");
    EXPECT_EQ(FoldSheetName("\xFF\xC3"), "\xFF\xC3") << "invalid bytes stay";
}

TEST(SheetList, NamesTheSheetsUpToAScreenful)
{
    TextList many;
    for (int i = 1; i <= 25; ++i)
        many.push_back("S" + std::to_string(i));
    const struct {
        TextList names;
        const char* shown;
    } cases[] = {
        {{}, ""},
        {{"Sheet1"}, "本工作簿中的工作表：Sheet1"},
        {{"Sheet1", GBK("工资表"), ""}, "本工作簿中的工作表：Sheet1、工资表、"},
        {TextList(many.begin(), many.begin() + kMaxListedSheets),
            "本工作簿中的工作表：S1、S2、S3、S4、S5、S6、S7、S8、S9、S10、S11、S12、S13、S14、S15、S16、S17、"
            "S18、S19、S20"},
        {many,
            "本工作簿中的工作表：S1、S2、S3、S4、S5、S6、S7、S8、S9、S10、S11、S12、S13、S14、S15、S16、S17、"
            "S18、S19、S20……（共25个）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(SheetListText(c.names)), c.shown) << c.names.size();
}

TEST(UsedRange, IsTheBoxAroundTheValueCells)
{
    const CellTable table = CellTable::FromSheetCells({Cell(4, 3, "b"), Cell(3, 2, "a"), {9, 9, {}},
        Cell(5, 4, 2.0), {1, 1, {CellValue::Kind::Empty, {}, 0}}});
    EXPECT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.ColumnCount(), 3u);
    ASSERT_NE(table.At(1, 1), nullptr);
    EXPECT_EQ(table.At(1, 1)->text, "a");
    EXPECT_EQ(table.At(2, 2)->text, "b");
    EXPECT_EQ(table.At(3, 3)->number, 2.0);
    EXPECT_EQ(table.At(1, 2), nullptr);
    EXPECT_EQ(table.At(1, 200), nullptr);

    EXPECT_EQ(CellTable::FromSheetCells({}).RowCount(), 0u);
    EXPECT_EQ(CellTable::FromSheetCells({Cell(3, 2, "only")}).RowCount(), 0u);

    // Two far corners stay two cells.
    const CellTable corners = CellTable::FromSheetCells({Cell(1, 1, "x"), Cell(1048576, 16384, "y")});
    EXPECT_EQ(corners.RowCount(), 1048576u);
    EXPECT_EQ(corners.ColumnCount(), 16384u);
    EXPECT_EQ(corners.At(1048576, 16384)->text, "y");
}

// Each visited row as "sheet row: account|name|amount", UTF-8.
std::string Rows(const CellTable& table, const ExcelSetting& excel)
{
    std::string rows;
    ForEachPayrollRow(table, excel, [&](const PayrollRow& row) {
        rows += std::to_string(row.sheetRow) + ": " + Shown(row.cells[0]) + "|" + Shown(row.cells[1]) + "|" +
            Shown(row.cells[2]) + "\n";
    });
    return rows;
}

TEST(WorkbookRows, TakeTheConfiguredColumnsOfEveryRowWithAnAccountOrName)
{
    const CellTable table = CellTable::FromSheetCells({
        Cell(2, 2, "acc1"),
        Cell(2, 3, "张三"),
        Cell(2, 4, 1500.5),  // used range starts at B2
        Cell(3, 4, 99.0),    // amount only: skipped
        Cell(4, 3, "name only"),
        Cell(5, 2, 123.0),
        Cell(5, 4, "0.50"),
    });
    ExcelSetting excel;
    EXPECT_EQ(Rows(table, excel), "2: acc1|张三|1500.5\n4: |name only|\n5: 123||.5\n");
    EXPECT_EQ(PayrollColumns(table, excel), (std::array<uint32_t, 3> {2, 3, 4}));

    excel.m_amountCol = 200;  // beyond the width: empty
    excel.m_nameCol = 1;
    excel.m_accountCol = 2;
    EXPECT_EQ(Rows(table, excel), "2: 张三|acc1|\n4: name only||\n5: |123|\n");
}

TEST(WorkbookKind, ContentDecidesBeforeTheExtension)
{
    TempFolder dir;
    const std::string zip = dir.Write("zip.xls", std::string("PK\3\4rest", 8));
    const std::string compound = dir.Write("cfb.xlsx", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest");
    const std::string other = dir.Write("other.xls", "hello");
    EXPECT_EQ(DetectWorkbookKind(zip, "xls"), WorkbookKind::Xlsx);
    EXPECT_EQ(DetectWorkbookKind(compound, "xlsx"), WorkbookKind::Xls);
    EXPECT_EQ(DetectWorkbookKind(other, "xls"), WorkbookKind::Xls);
    EXPECT_EQ(DetectWorkbookKind(other, "xlsx"), WorkbookKind::Xlsx);
    EXPECT_EQ(DetectWorkbookKind(dir.File("missing.xlsx"), "xlsx"), WorkbookKind::Xlsx);
}

FakeWorkbook Payroll()
{
    return {{{"Sheet1",
                {Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三"), Cell(1, 3, 1500.5),
                    Cell(2, 1, 6228480012345679.0), Cell(2, 2, "李四"), Cell(2, 3, 0.5)}}},
        WorkbookStatus::Ok, WorkbookStatus::Ok};
}

TEST(WorkbookRoute, ReadsTheSheetInMemoryThroughTheTextRules)
{
    TempFolder dir;
    ValidationState state;
    // A UTF-8 byte before the "." must not hide the extension.
    state.m_srcPath = dir.Write("工资.xls", std::string("PK\3\4", 4));
    state.m_outName = "I00001234ZIRA.DAT";
    std::string made;
    EXPECT_EQ(RunValidation(state, ExcelSetting {}, {}, FakeReaders(Payroll(), &made)), "");
    EXPECT_EQ(made, "xlsx");
    EXPECT_TRUE(state.m_fromExcel);
    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(Shown(state.m_recordText), "6228480012345678~|张三~|1500.5\r\n6.22848E+15~|李四~|.5\r\n");
    EXPECT_EQ(Shown(state.m_errorText), "[2行][6.22848E+15~#李四~#.5]:\r\n\t账号非数字\r\n");
    EXPECT_EQ(state.m_totalCents, 150100);
    EXPECT_EQ(dir.Entries().size(), 1u) << "nothing written beside the workbook";
}

TEST(WorkbookRoute, NoReaderEndsAsAMissingSpreadsheetProgram)
{
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write("pay.xlsx", "x");
    const Text message = RunValidation(state, ExcelSetting {}, {}, WorkbookReaders {});
    EXPECT_EQ(message, GBK("Excel未安装或者非正常安装，请重新安装后重试!"));
    EXPECT_EQ(state.m_warningText, message);
    EXPECT_EQ(state.m_messageText, GBK("警告信息：\r\n") + message);
    EXPECT_FALSE(state.m_passed);
    EXPECT_FALSE(state.m_valid);
    EXPECT_TRUE(state.m_fromExcel);
    EXPECT_EQ(state.m_totalText, "");
}

TEST(WorkbookRoute, UnreadableWorkbooksFailWithTheirReason)
{
    struct {
        WorkbookStatus open;
        WorkbookStatus read;
        const char* sheet;
        const char* message;
    } const cases[] = {
        {WorkbookStatus::CannotOpen, WorkbookStatus::Ok, "Sheet1",
            "无法打开Excel文件，请确认文件存在并且没有被其他程序占用!"},
        {WorkbookStatus::NotAWorkbook, WorkbookStatus::Ok, "Sheet1",
            "所选文件不是Excel工作簿，请选择正确的文件后重试!"},
        {WorkbookStatus::Damaged, WorkbookStatus::Ok, "Sheet1",
            "Excel文件已损坏，无法读取，请修复或重新保存后重试!"},
        {WorkbookStatus::PasswordProtected, WorkbookStatus::Ok, "Sheet1",
            "Excel文件设置了密码保护，请取消密码后重试!"},
        {WorkbookStatus::Ok, WorkbookStatus::TooLarge, "Sheet1",
            "Excel文件内容过大，超出可处理的范围，请检查文件后重试!"},
        {WorkbookStatus::Ok, WorkbookStatus::Damaged, "Sheet1",
            "Excel文件已损坏，无法读取，请修复或重新保存后重试!"},
        {WorkbookStatus::Ok, WorkbookStatus::Ok, "工资",
            "Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!"},
    };
    for (const auto& c : cases) {
        FakeWorkbook workbook = Payroll();
        workbook.openStatus = c.open;
        workbook.readStatus = c.read;
        ExcelSetting excel;
        excel.m_sheetName = Utf8ToGbk(c.sheet);
        TempFolder dir;
        ValidationState state;
        state.m_srcPath = dir.Write("pay.xlsx", "x");
        const Text message = RunValidation(state, excel, {}, FakeReaders(workbook));
        EXPECT_EQ(Shown(message), c.message);
        EXPECT_EQ(state.m_errorText, message);
        EXPECT_EQ(state.m_messageText, GBK("验证失败！\r\n错误信息：\r\n") + message);
        EXPECT_FALSE(state.m_passed);
        EXPECT_EQ(state.m_recordCount, 0);
        EXPECT_EQ(state.m_recordText, "");
        EXPECT_EQ(state.m_totalText, "Error");
        EXPECT_EQ(dir.Entries().size(), 1u);
    }
}

}  // namespace
}  // namespace tolvane
