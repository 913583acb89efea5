// A sheet cut into slices of whole rows, each read on its own: together they
// must give the cells reading the sheet in one go gives, or the sheet must
// not be cut at all.
#include <gtest/gtest.h>

#include <memory>

#include "XlsTestFiles.h"
#include "workbook/SheetSource.h"

namespace tolvane::test {
namespace {

class Collected final : public SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        cells.push_back(SheetCell {row, col, value});
        return true;
    }
    std::vector<SheetCell> cells;
};

struct Sliced {
    bool cut = false;
    std::vector<SheetSlice> slices;
    std::vector<SheetCell> cells;  // of every slice, in order
    bool allRead = true;
};

Sliced ReadInSlices(const SheetSource& source, size_t rows, size_t mostSlices)
{
    Sliced sliced;
    sliced.cut = source.SliceSheet(0, rows, mostSlices, [&](const SheetSlice& slice) { sliced.slices.push_back(slice); });
    Collected collected;
    for (const SheetSlice& slice : sliced.slices)
        sliced.allRead = source.StreamSheetSlice(0, slice, collected) == WorkbookStatus::Ok && sliced.allRead;
    sliced.cells = collected.cells;
    return sliced;
}

std::vector<Rec> NumberRows(uint16_t rows)
{
    std::vector<Rec> records;
    for (uint16_t row = 0; row < rows; ++row) {
        records.push_back(Number(row, 0, row));
        records.push_back(LabelSst(row, 1, row % 2));
    }
    return records;
}

// Two shared strings, for the rows of NumberRows.
const std::vector<Rec> kGlobals {{0x00FC, Body().U32(2).U32(2).U16(2).U8(0).Raw("ok").U16(3).U8(0).Raw("abc")}};

TEST(XlsSlices, GiveTheCellsOfTheSheetOrNoCut)
{
    const Rec chartBof {0x0809, Body().U16(0x0600).U16(0x0020).U32(0).U32(0)};
    const Rec eof {0x000A, {}};

    std::vector<Rec> formulaAtRowEnds = NumberRows(12);
    for (uint16_t row = 12; row < 24; ++row) {
        formulaAtRowEnds.push_back(Number(row, 0, row));
        formulaAtRowEnds.push_back(FormulaSpecial(row, 1, 0));
        formulaAtRowEnds.push_back({0x04BC, Body().U16(row).U16(row).U8(1).U8(1).U16(0).U16(0)});  // shared formula
        formulaAtRowEnds.push_back({0x0207, Body().U16(1).U8(0).Raw("t")});
    }
    std::vector<Rec> withChart = NumberRows(12);
    withChart.insert(withChart.begin() + 10, {chartBof, Number(0, 0, 1), eof});
    std::vector<Rec> rowsBack = NumberRows(12);
    std::swap(rowsBack[4], rowsBack[18]);
    std::vector<Rec> multiple = NumberRows(12);
    multiple.insert(multiple.begin() + 6,
        {0x00BD, Body().U16(3).U16(2).U16(0).U32((5u << 2) | 2).U16(0).U32((6u << 2) | 2).U16(3)});

    struct {
        const char* what;
        std::vector<Rec> records;
        size_t rows, mostSlices;
        bool cut;
        size_t slices;  // when cut
    } const cases[] = {
        // Slices of 1, 1, 1 and then 3 rows: the first ones smaller.
        {"rows of numbers and shared strings", NumberRows(12), 3, 100, true, 6},
        {"a last slice with the rows left over", NumberRows(13), 3, 100, true, 7},
        {"at most the slices asked for", NumberRows(12), 1, 3, true, 3},
        {"formulas with their text results", formulaAtRowEnds, 5, 100, true, 7},
        {"several cells in one record", multiple, 2, 100, true, 8},
        {"an embedded chart", withChart, 3, 100, false, 0},
        {"rows out of order", rowsBack, 3, 100, false, 0},
        {"no cells: one slice", {}, 3, 100, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.File("book.xls");
        WriteCompoundFile(path, "Workbook", WorkbookStream(kGlobals, {{SheetName(u"S"), c.records}}));
        const std::unique_ptr<SheetSource> source = MakeXlsSource();
        ASSERT_EQ(source->Open(path), WorkbookStatus::Ok);
        Collected inOneGo;
        ASSERT_EQ(source->StreamSheet(0, inOneGo), WorkbookStatus::Ok);

        const Sliced sliced = ReadInSlices(*source, c.rows, c.mostSlices);
        EXPECT_EQ(sliced.cut, c.cut);
        if (!c.cut)
            continue;
        ASSERT_EQ(sliced.slices.size(), c.slices);
        EXPECT_TRUE(sliced.slices.front().first);
        EXPECT_TRUE(sliced.slices.back().last);
        for (size_t i = 1; i < sliced.slices.size(); ++i)
            EXPECT_EQ(sliced.slices[i].begin, sliced.slices[i - 1].end);
        EXPECT_TRUE(sliced.allRead);
        EXPECT_EQ(sliced.cells, inOneGo.cells);
    }
}

// A slice read on its own keeps the limits of a sheet and finds faults in
// its own records.
TEST(XlsSlices, KeepTheLimitsAndFaultsOfASheet)
{
    std::vector<Rec> records = NumberRows(12);
    records[20].body.resize(4);  // a NUMBER too short for its value, in the last slice
    TempFolder dir;
    const std::string path = dir.File("book.xls");
    WriteCompoundFile(path, "Workbook", WorkbookStream(kGlobals, {{SheetName(u"S"), records}}));
    const std::unique_ptr<SheetSource> source = MakeXlsSource();
    ASSERT_EQ(source->Open(path), WorkbookStatus::Ok);
    std::vector<SheetSlice> slices;
    ASSERT_TRUE(source->SliceSheet(0, 4, 100, [&](const SheetSlice& slice) { slices.push_back(slice); }));
    ASSERT_EQ(slices.size(), 5u);  // of 1, 1, 2, 4 and 4 rows
    Collected cells;
    EXPECT_EQ(source->StreamSheetSlice(0, slices[3], cells), WorkbookStatus::Ok);
    EXPECT_EQ(source->StreamSheetSlice(0, slices[4], cells), WorkbookStatus::Damaged);
    // A slice's end that is not a record boundary.
    SheetSlice cutShort = slices[3];
    --cutShort.end;
    EXPECT_EQ(source->StreamSheetSlice(0, cutShort, cells), WorkbookStatus::Damaged);
    SheetSlice pastTheEnd = slices[3];
    pastTheEnd.end = SIZE_MAX;
    EXPECT_EQ(source->StreamSheetSlice(0, pastTheEnd, cells), WorkbookStatus::Damaged);
}

}  // namespace
}  // namespace tolvane::test
