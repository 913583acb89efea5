#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FakeSheetReader.h"
#include "PayrollTestSupport.h"
#include "payroll/RunValidation.h"
#include "payroll/ValidationSummary.h"
#include "payroll/WorkbookRoute.h"
#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {
namespace {

using test::Cell;
using test::FakeReaders;
using test::FakeWorkbook;
using test::Shown;
using test::TempFolder;

// The sheet read whole into its used range, row after row through the checks:
// what checking the cells as they stream in has to come to.
ValidationState CheckedFromTheWholeSheet(
    const std::string& path, const ExcelSetting& excel, const FakeWorkbook& book)
{
    ValidationState state;
    state.m_srcPath = path;
    ResetResults(state);
    state.m_fromExcel = true;
    state.m_sourceEncoding = SourceEncoding::Workbook;
    const WorkbookTable workbook = LoadWorkbookTable(ByteInput(path), excel, FakeReaders(book));
    if (workbook.failure != WorkbookFailure::None)
        return state;
    state.m_records.SetSheetColumns(PayrollColumns(workbook.table, excel));
    WorkbookRoute source(state, {"6228"});
    bool reading = true;
    ForEachPayrollRow(
        workbook.table, excel, [&](const PayrollRow& row) { reading = reading && source.OnRow(row); });
    SummarizeValidation(state);
    return state;
}

void ExpectSameOutcome(const ValidationState& streamed, const ValidationState& whole)
{
    EXPECT_EQ(Shown(streamed.m_messageText), Shown(whole.m_messageText));
    EXPECT_EQ(Shown(streamed.m_recordText), Shown(whole.m_recordText));
    EXPECT_EQ(Shown(streamed.m_errorText), Shown(whole.m_errorText));
    EXPECT_EQ(Shown(streamed.m_warningText), Shown(whole.m_warningText));
    EXPECT_EQ(streamed.m_recordCount, whole.m_recordCount);
    EXPECT_EQ(streamed.m_totalCents, whole.m_totalCents);
    EXPECT_EQ(streamed.m_passed, whole.m_passed);
    ASSERT_EQ(streamed.m_records.size(), whole.m_records.size());
    for (size_t i = 0; i < streamed.m_records.size(); ++i)
        EXPECT_EQ(Shown(streamed.m_records.Messages(i, streamed.m_recordText)),
            Shown(whole.m_records.Messages(i, whole.m_recordText)))
            << "record " << i;
}

TEST(WorkbookStream, ComesToWhatTheWholeSheetGives)
{
    const SheetCell empty {3, 1, {CellValue::Kind::Empty, {}, 0}};
    struct {
        const char* what;
        std::vector<SheetCell> cells;
        int firstColumnSetting;  // the account column; name and amount follow it
    } const cases[] = {
        {"records from A1",
            {Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三"), Cell(1, 3, 1500.5),
                Cell(2, 1, "6228480012345679"), Cell(2, 2, "李四"), Cell(2, 3, "12.3O")},
            1},
        {"a used range from C3, rows apart, a cell beside the payroll",
            {Cell(3, 3, "6228480012345678"), Cell(3, 4, "张三"), Cell(3, 5, 10.0), Cell(3, 9, "note"),
                Cell(7, 3, "6228480012345678"), Cell(7, 4, "张三"), Cell(7, 5, 11.0),
                Cell(8, 9, "only a note")},
            1},
        {"a later cell left of the first one",
            {Cell(1, 2, "6228480012345678"), Cell(1, 3, "张三"), Cell(1, 4, 10.0),
                Cell(2, 1, "6228480012345679"), Cell(2, 2, "李四"), Cell(2, 3, 10.0)},
            1},
        {"cells out of order",
            {Cell(2, 1, "6228480012345679"), Cell(2, 2, "李四"), Cell(2, 3, 5.0),
                Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三"), Cell(1, 3, 10.0)},
            1},
        {"one position twice",
            {Cell(1, 1, "6228480012345678"), Cell(1, 1, "6228480012345679"), Cell(1, 2, "张三"),
                Cell(1, 3, 1.0)},
            1},
        {"a single cell", {Cell(1, 1, "6228480012345678")}, 1},
        {"no cells", {}, 1},
        {"a first row without an amount refuses the separator",
            {Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三"), Cell(2, 1, "6228480012345679"),
                Cell(2, 2, "李四"), Cell(2, 3, 3.0)},
            1},
        {"empty cells count for nothing",
            {empty, Cell(3, 2, "6228480012345678"), Cell(3, 3, "张三"), Cell(3, 4, 2.0), empty}, 1},
        {"fields taken from further right, separators and line breaks in cells",
            {Cell(1, 1, "x"), Cell(1, 2, "6228480012345678"), Cell(1, 3, "张~#三"), Cell(1, 4, "1\n2"),
                Cell(2, 2, "6228480012345678"), Cell(2, 3, "张三"), Cell(2, 4, 7.0)},
            2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorkbook book;
        book.sheets.push_back({"Sheet1", c.cells});
        ExcelSetting excel;
        excel.m_accountCol = c.firstColumnSetting;
        excel.m_nameCol = c.firstColumnSetting + 1;
        excel.m_amountCol = c.firstColumnSetting + 2;
        TempFolder dir;
        ValidationState state;
        state.m_srcPath = dir.Write("pay.xlsx", "x");
        EXPECT_EQ(RunValidation(state, excel, {"6228"}, FakeReaders(book)), "");
        ExpectSameOutcome(state, CheckedFromTheWholeSheet(state.m_srcPath, excel, book));
    }
}

// A large sheet of mostly passing rows, with now and then a cell fault, a
// fault a rule finds, a row of only its amount, and repeated accounts.
std::vector<SheetCell> MixedRows()
{
    std::vector<SheetCell> mixed;
    for (uint32_t row = 1; row <= 25'003; ++row) {  // the last row passes
        const std::string account = "62284800" + std::to_string(10'000'000 + row % 23'000);
        // Faults in the first eight bytes of a cell and past them.
        const char* name = row % 997 == 0 ? "张三丰\n李四"
            : row % 1'009 == 0            ? "张三丰李四~#王五赵六"
            : row % 1'013 == 0            ? " 张三 "
            : row % 1'019 == 0            ? "张\r三"
                                          : "张三";
        if (row % 4'999 != 0)  // now and then a row with only its amount
            mixed.push_back(Cell(row, 1,
                row == 21'000          ? "6228 48O0"
                    : row % 3'001 == 0 ? " 6228 4800 1234 "
                                       : account.c_str()));
        if (row % 4'999 != 0)
            mixed.push_back(Cell(row, 2, name));
        mixed.push_back(row % 5'000 == 0 ? Cell(row, 3, "12.3O")
                : row % 2'003 == 0       ? Cell(row, 3, " 12.50 ")
                : row % 2'011 == 0       ? Cell(row, 3, -3.0)
                                         : Cell(row, 3, 1.5 + row));
    }
    return mixed;
}

// A sheet whose first row has no amount, which refuses the separator.
std::vector<SheetCell> RefusedFirstRow()
{
    std::vector<SheetCell> cells = {Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三")};
    for (uint32_t row = 2; row <= 5'000; ++row) {
        cells.push_back(Cell(row, 1, ("62284800" + std::to_string(10'000'000 + row)).c_str()));
        cells.push_back(Cell(row, 2, "李四"));
        cells.push_back(Cell(row, 3, 2.0));
    }
    return cells;
}

// A large sheet's rows checked as they stream in, most of them found passing
// from their cells alone: their messages, repeats, cell faults and their
// order come out as from the used range. A sheet that tells its size has
// room from its first row on, a refused first row included.
TEST(WorkbookStream, RowsCheckedAsTheyComeGiveWhatTheUsedRangeGives)
{
    const std::vector<SheetCell> mixed = MixedRows();
    const std::vector<SheetCell> refusedFirst = RefusedFirstRow();
    struct {
        const char* what;
        const std::vector<SheetCell>& cells;
        uint64_t rowCountHint;
        bool repeats;
    } const cases[] = {
        {"a sheet that does not tell its size", mixed, 0, true},
        {"a sheet that tells its size", mixed, 25'003, true},
        {"a first row without an amount", refusedFirst, 5'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorkbook book;
        book.sheets.push_back({"Sheet1", c.cells});
        book.rowCountHint = c.rowCountHint;
        TempFolder dir;
        ValidationState state;
        state.m_srcPath = dir.Write("pay.xlsx", "x");
        EXPECT_EQ(RunValidation(state, ExcelSetting {}, {"6228"}, FakeReaders(book)), "");
        const ValidationState whole = CheckedFromTheWholeSheet(state.m_srcPath, ExcelSetting {}, book);
        EXPECT_EQ(whole.m_warningText != "", c.repeats);
        ExpectSameOutcome(state, whole);
    }
}

// A large sheet whose cells do not come in the order of its used range is
// checked from the used range, read once whole, as is one that fails late:
// a fault in the cells, rows of a block after those of the block after it,
// a row back, a cell left of the first.
TEST(WorkbookStream, CellsOutOfTheRangesOrderGiveWhatTheUsedRangeGives)
{
    const std::vector<SheetCell> mixed = MixedRows();
    const std::vector<SheetCell> refusedFirst = RefusedFirstRow();
    // Rows 2,001 to 3,000 before rows 1,001 to 2,000: blocks each in order, one behind another.
    std::vector<SheetCell> rowsBack = mixed;
    const auto block = [](const SheetCell& cell) { return cell.row > 2'000 && cell.row <= 3'000; };
    const auto from = std::find_if(
        rowsBack.begin(), rowsBack.end(), [](const SheetCell& cell) { return cell.row > 1'000; });
    std::stable_partition(
        from, rowsBack.end(), [&](const SheetCell& cell) { return block(cell) || cell.row <= 1'000; });
    std::vector<SheetCell> rowBack = mixed;  // a row comes back a few thousand cells on
    std::swap(rowBack[4'500], rowBack[7'500]);
    std::vector<SheetCell> leftOfFirst = mixed;
    leftOfFirst.insert(leftOfFirst.begin() + 40'000, Cell(leftOfFirst[40'000].row, 1, "x"));
    for (size_t i = 0; i < 40'000; ++i)
        ++leftOfFirst[i].col;  // the payroll from column B, then a cell in A
    struct {
        const char* what;
        const std::vector<SheetCell>& cells;
        size_t damagedFromCell;
    } const cases[] = {
        {"cells in order", mixed, SIZE_MAX},
        {"a first row without an amount", refusedFirst, SIZE_MAX},
        {"a damaged cell late in the sheet", mixed, 60'000},
        {"a block of rows before the block before it", rowsBack, SIZE_MAX},
        {"a row back", rowBack, SIZE_MAX},
        {"a later cell left of the first", leftOfFirst, SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorkbook book;
        book.sheets.push_back({"Sheet1", c.cells});
        book.rowCountHint = c.cells.back().row;
        book.damagedFromCell = c.damagedFromCell;
        TempFolder dir;
        const std::string path = dir.Write("pay.xls", "x");
        ValidationState state;
        state.m_srcPath = path;
        const Text failure = RunValidation(state, ExcelSetting {}, {"6228"}, FakeReaders(book));
        EXPECT_EQ(failure.empty(), c.damagedFromCell == SIZE_MAX);
        if (failure.empty())
            ExpectSameOutcome(state, CheckedFromTheWholeSheet(path, ExcelSetting {}, book));
        else
            EXPECT_EQ(state.m_errorText, failure);
    }
}

TEST(WorkbookStream, AFaultAfterCheckedRowsLeavesOnlyTheFailure)
{
    for (const WorkbookStatus status : {WorkbookStatus::Damaged, WorkbookStatus::TooLarge}) {
        FakeWorkbook book;
        book.sheets.push_back({"Sheet1",
            {Cell(1, 1, "6228480012345678"), Cell(1, 2, "张三"), Cell(1, 3, 10.0), Cell(2, 1, "62284800"),
                Cell(2, 2, "李四"), Cell(2, 3, "x")}});
        book.readStatus = status;
        TempFolder dir;
        ValidationState state;
        state.m_srcPath = dir.Write("pay.xlsx", "x");
        const Text message = RunValidation(state, ExcelSetting {}, {"6228"}, FakeReaders(book));
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(state.m_errorText, message);
        EXPECT_EQ(Shown(state.m_messageText), "验证失败！\r\n错误信息：\r\n" + Shown(message));
        EXPECT_EQ(state.m_warningText, "");
        EXPECT_EQ(state.m_recordText, "");
        EXPECT_EQ(state.m_recordCount, 0);
        EXPECT_EQ(state.m_totalCents, 0);
        EXPECT_TRUE(state.m_records.empty());
        EXPECT_TRUE(state.m_fromExcel);
        EXPECT_EQ(state.m_sourceEncoding, SourceEncoding::Workbook);
    }
}

}  // namespace
}  // namespace tolvane
