// Hand-built workbook streams for the records a spreadsheet writer of ours
// cannot produce: RK and MULRK, BOOLERR, inline and rich labels, formula
// text results, shared strings split over CONTINUE, Excel 95 workbooks.
#include <gtest/gtest.h>

#include <memory>

#include "XlsTestFiles.h"
#include "workbook/xls/SheetCells.h"
#include "workbook/xls/WorkbookGlobals.h"

namespace tolvane::test {
namespace {

constexpr uint16_t kContinue = 0x003C;

Rec Rk(uint16_t row, uint16_t col, uint32_t rk)
{
    return {0x027E, Body().U16(row).U16(col).U16(0).U32(rk)};
}
Rec BoolErr(uint16_t row, uint16_t col, uint8_t value, bool error)
{
    return {0x0205, Body().U16(row).U16(col).U16(0).U8(value).U8(error ? 1 : 0)};
}
std::string Write(const TempFolder& dir, const Bytes& stream, const char* streamName = "Workbook")
{
    std::string path = dir.File("book.xls");
    WriteCompoundFile(path, streamName, stream);
    return path;
}

TEST(XlsRecords, EveryCellRecordOfOneSheet)
{
    // Shared strings: "甲乙丙" split into 8-bit then 16-bit over a CONTINUE record.
    std::vector<Rec> globals {
        {0x00FC, Body().U32(2).U32(2).U16(2).U8(0).Raw("ok").U16(4).U8(0).Raw("ab")},
        {kContinue, Body().U8(1).Wide(u"甲乙")},
    };
    std::vector<Rec> records {
        Rk(0, 0, (7u << 2) | 2),
        {0x00BD,
            Body().U16(0).U16(1).U16(0).U32((250u << 2) | 3).U16(0).U32(0x3FF80000u).U16(2)},  // MULRK B1:C1
        BoolErr(1, 0, 1, false),
        BoolErr(1, 1, 0, false),
        BoolErr(1, 2, 0x00, true),
        BoolErr(1, 3, 0x07, true),
        BoolErr(1, 4, 0x0F, true),
        BoolErr(1, 5, 0x17, true),
        BoolErr(1, 6, 0x1D, true),
        BoolErr(1, 7, 0x24, true),
        BoolErr(1, 8, 0x2A, true),
        LabelSst(2, 0, 0),
        LabelSst(2, 1, 1),
        LabelWide(2, 2, u"户名"),
        {0x0204, Body().U16(2).U16(3).U16(0).U16(3).U8(0).Raw("abc")},                          // 8-bit LABEL
        {0x00D6, Body().U16(2).U16(4).U16(0).U16(2).U8(1).Wide(u"金额").U16(1).U16(0).U16(0)},  // RSTRING
        LabelWide(2, 5, u""),
        {0x0204, Body().U16(2).U16(6).U16(0).U16(0)},  // an empty LABEL without its option byte
        // Formula text results, one with a shared-formula record before its
        // STRING and one whose STRING is split over a CONTINUE record.
        FormulaSpecial(3, 0, 0),
        {0x04BC, Body().U16(3).U16(3).U8(0).U8(0).U16(0).U16(0)},
        {0x0207, Body().U16(3).U8(0).Raw("txt")},
        FormulaSpecial(3, 1, 0),
        {0x0207, Body().U16(4).U8(0).Raw("lo")},
        {kContinue, Body().U8(1).Wide(u"ng")},
        FormulaSpecial(3, 2, 0),
        {0x0207, Body().U16(0).U8(0)},  // an empty text result
        FormulaSpecial(3, 3, 3),
        FormulaSpecial(3, 4, 1, 1),
        FormulaSpecial(3, 5, 2, 0x24),
        FormulaNumber(3, 6, -2.5),
        {0x0207, Body().U16(1).U8(0).Raw("x")},  // a STRING with no formula before it
        // An embedded chart's substream is not part of the sheet's cells.
        {0x0809, Body().U16(0x0600).U16(0x0020).U32(0).U32(0)},
        Number(9, 9, 1),
        {0x000A, {}},
        // Out of order, then the same cell again: the later record wins.
        Number(5, 1, 3),
        Number(4, 2, 1),
        Number(4, 0, 2),
        Number(5, 1, 4),
        {0x0201, Body().U16(6).U16(0).U16(0)},                // BLANK
        {0x00BE, Body().U16(6).U16(1).U16(0).U16(0).U16(2)},  // MULBLANK
        // FORMULA under the record ids of Excel 4 and 3, as some writers still use them.
        {0x0406, FormulaNumber(7, 0, 3).body},
        {0x0206, FormulaNumber(7, 1, 2).body},
        {0x0406, FormulaSpecial(7, 2, 0).body},
        {0x0207, Body().U16(1).U8(0).Raw("t")},
    };
    TempFolder dir;
    ReadResult book = ReadWorkbook(Write(dir, WorkbookStream(globals, {{SheetName(u"S"), records}})));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0],
        (std::vector<SheetCell> {
            NumberCell(1, 1, 7),
            NumberCell(1, 2, 2.5),
            NumberCell(1, 3, 1.5),
            BoolCell(2, 1, true),
            BoolCell(2, 2, false),
            ErrorCell(2, 3, "#NULL!"),
            ErrorCell(2, 4, "#DIV/0!"),
            ErrorCell(2, 5, "#VALUE!"),
            ErrorCell(2, 6, "#REF!"),
            ErrorCell(2, 7, "#NAME?"),
            ErrorCell(2, 8, "#NUM!"),
            ErrorCell(2, 9, "#N/A"),
            TextCell(3, 1, "ok"),
            TextCell(3, 2, "ab甲乙"),
            TextCell(3, 3, "户名"),
            TextCell(3, 4, "abc"),
            TextCell(3, 5, "金额"),
            TextCell(4, 1, "txt"),
            TextCell(4, 2, "long"),
            BoolCell(4, 5, true),
            ErrorCell(4, 6, "#NUM!"),
            NumberCell(4, 7, -2.5),
            NumberCell(5, 1, 2),
            NumberCell(5, 3, 1),
            NumberCell(6, 2, 4),
            NumberCell(8, 1, 3),
            NumberCell(8, 2, 2),
            TextCell(8, 3, "t"),
        }));
}

TEST(XlsRecords, DatesFromFormatRecordsAndTheDateMode)
{
    // XF 0 general, 1 built-in 14, 2 custom 164 "yyyy-mm-dd", 3 custom 165 "0.0".
    auto xf = [](uint16_t format) { return Rec {0x00E0, Body().U16(0).U16(format).Raw(Bytes(16, 0))}; };
    auto format = [](uint16_t index, std::string_view code) {
        return Rec {0x041E, Body().U16(index).U16(static_cast<uint16_t>(code.size())).U8(0).Raw(code)};
    };
    for (bool date1904 : {false, true}) {
        // XF 4 and 5: elapsed time, as custom 166 "[h]:mm:ss" and as the built-in 46.
        std::vector<Rec> globals {{0x0022, Body().U16(date1904 ? 1 : 0)}, format(164, "yyyy-mm-dd"),
            format(165, "0.0"), format(166, "[h]:mm:ss"), xf(0), xf(14), xf(164), xf(165), xf(166), xf(46)};
        std::vector<Rec> records {Number(0, 0, 100, 0), Number(0, 1, 100, 1), Rk(0, 2, (100u << 2) | 2),
            FormulaNumber(0, 3, 100, 2), Number(0, 4, 100, 3), Number(0, 5, 100, 99), Number(0, 6, 10.5, 4),
            FormulaNumber(0, 7, 0.25, 5)};
        records[2].body[4] = 2;  // the RK cell uses XF 2
        TempFolder dir;
        ReadResult book = ReadWorkbook(Write(dir, WorkbookStream(globals, {{SheetName(u"D"), records}})));
        ASSERT_EQ(book.status, WorkbookStatus::Ok);
        double day = date1904 ? 100 + 1462 : 100;
        EXPECT_EQ(book.sheets.at(0),
            (std::vector<SheetCell> {NumberCell(1, 1, 100), DateCell(1, 2, day), DateCell(1, 3, day),
                DateCell(1, 4, day), NumberCell(1, 5, 100), NumberCell(1, 6, 100), DurationCell(1, 7, 10.5),
                DurationCell(1, 8, 0.25)}))
            << "1904: " << date1904;
    }
}

TEST(XlsRecords, Excel95WorkbooksDecodeTheirCodePage)
{
    struct Case {
        uint16_t codePage;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {936, "\xD5\xC5\xC8\xFD", "张三"},
        {1252, "caf\xE9", "café"},
        {1252, "\x81", "\xEF\xBF\xBD"},  // a byte the code page leaves undefined
        {936, "\xD5", "\xEF\xBF\xBD"},   // half a double-byte character
        {999, "caf\xE9", "café"},        // an unknown code page reads as the Western one
        // The Mac pages, which read other letters than any Windows page would.
        {10000, "caf\x8E", "café"},
        {32768, "caf\x8E", "café"},
        {10029, "\x80rkusz1", "Ärkusz1"},
        {10029, "\374adowno\346\215", "Ładowność"},
        {10007, "\x80\xE1", "Аб"},
        {10017, "\xA2", "Ґ"},
    };
    for (const Case& c : cases) {
        std::vector<Rec> globals {
            {0x0042, Body().U16(c.codePage)},
            {0x041E, Body().U16(164).U8(8).Raw("yy-mm-dd")},
            {0x00E0, Body().U16(0).U16(0).Raw(Bytes(12, 0))},
            {0x00E0, Body().U16(0).U16(164).Raw(Bytes(12, 0))},
        };
        auto count = static_cast<uint16_t>(c.bytes.size());
        std::vector<Rec> records {
            {0x0204, Body().U16(0).U16(0).U16(0).U16(count).Raw(c.bytes)},                    // LABEL
            {0x00D6, Body().U16(0).U16(1).U16(0).U16(count).Raw(c.bytes).U8(1).U8(0).U8(0)},  // RSTRING
            Number(0, 2, 3, 1),
            FormulaSpecial(0, 3, 0),
            {0x0207, Body().U16(count).Raw(c.bytes)},
        };
        TempFolder dir;
        ReadResult book =
            ReadWorkbook(Write(dir, WorkbookStream(globals, {{SheetName5(c.bytes), records}}, true), "Book"));
        ASSERT_EQ(book.status, WorkbookStatus::Ok) << c.codePage;
        EXPECT_EQ(book.names, (std::vector<std::string> {c.utf8}));
        EXPECT_EQ(book.sheets.at(0),
            (std::vector<SheetCell> {
                TextCell(1, 1, c.utf8), TextCell(1, 2, c.utf8), DateCell(1, 3, 3), TextCell(1, 4, c.utf8)}))
            << c.codePage;
    }
}

// A Mac code page without a charset here (Japanese, Korean): a text beyond
// ASCII in it refuses the workbook, where it is met, instead of reading
// letters it does not hold.
TEST(XlsRecords, Excel95TextsInAnUnreadableCodePageRefuseTheWorkbook)
{
    struct {
        const char* what;
        uint16_t codePage;
        std::string name, format, text;
        WorkbookStatus open, read;
    } const cases[] = {
        {"a sheet name", 10001, "\x82\xA0", "0", "ok", WorkbookStatus::UnknownCodePage, WorkbookStatus::Ok},
        {"a number format", 10003, "S", "0\xA1", "ok", WorkbookStatus::UnknownCodePage, WorkbookStatus::Ok},
        {"a cell", 10001, "S", "0", "\x82\xA0", WorkbookStatus::Ok, WorkbookStatus::UnknownCodePage},
        {"only ASCII", 10001, "S", "0", "ok", WorkbookStatus::Ok, WorkbookStatus::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rec> globals {{0x0042, Body().U16(c.codePage)},
            {0x041E, Body().U16(164).U8(static_cast<uint8_t>(c.format.size())).Raw(c.format)}};
        const std::vector<Rec> records {
            {0x0204, Body().U16(0).U16(0).U16(0).U16(static_cast<uint16_t>(c.text.size())).Raw(c.text)}};
        TempFolder dir;
        const std::string path =
            Write(dir, WorkbookStream(globals, {{SheetName5(c.name), records}}, true), "Book");
        const std::unique_ptr<SheetReader> source = MakeXlsReader();
        ASSERT_EQ(source->Open(path), c.open);
        if (c.open != WorkbookStatus::Ok)
            continue;
        std::vector<SheetCell> cells;
        EXPECT_EQ(source->ReadSheet(0, cells), c.read);
        EXPECT_EQ(cells.empty(), c.read != WorkbookStatus::Ok);
    }
}

TEST(XlsRecords, SheetListKeepsWorksheetsAndChartsWithTheirOwnDataInOrder)
{
    // A chart that carries its data does so in Excel 2 cell records (three
    // attribute bytes after row and column); this one has no name either.
    const std::vector<Rec> chartData {
        {0x0004, Body().U16(0).U16(1).U8(0).U8(0).U8(0).U8(4).Raw("Dawn")},
        {0x0003, Body().U16(1).U16(1).U8(0).U8(0).U8(0).F64(0.5)},
        {0x0002, Body().U16(1).U16(2).U8(0).U8(0).U8(0).U16(7)},
        {0x0005, Body().U16(1).U16(3).U8(0).U8(0).U8(0).U8(0x07).U8(1)},
        {0x0004, Body().U16(1).U16(4).U8(0).U8(0).U8(0).U8(0)},
    };
    TempFolder dir;
    std::vector<SheetSpec> sheets {{SheetName(u"工资"), {Number(0, 0, 1)}}, {SheetName(u"Macro"), {}, 1},
        {SheetName(u"Chart"), {}, 2}, {SheetName(u""), chartData, 2}, {SheetName(u"B"), {Number(1, 1, 2)}}};
    ReadResult book = ReadWorkbook(Write(dir, WorkbookStream({}, sheets)));
    ASSERT_EQ(book.status, WorkbookStatus::Ok);
    EXPECT_EQ(book.names, (std::vector<std::string> {"工资", "Sheet4", "B"}));
    EXPECT_EQ(book.sheets.at(1),
        (std::vector<SheetCell> {
            TextCell(1, 2, "Dawn"), NumberCell(2, 2, 0.5), NumberCell(2, 3, 7), ErrorCell(2, 4, "#DIV/0!")}));
    EXPECT_EQ(book.sheets.at(2), (std::vector<SheetCell> {NumberCell(2, 2, 2)}));
}

// A sheet's claim of its rows only sizes the room reserved for them: it is
// held to what the stream's records can hold, so a damaged file cannot have
// gigabytes reserved.
TEST(XlsRecords, ARowCountClaimIsHeldToWhatTheStreamHolds)
{
    class RowHint final : public SheetCellSink {
    public:
        bool OnCell(uint32_t, uint32_t, CellValue&) override { return true; }
        void OnRowCountHint(uint64_t rows) override { hint = rows; }
        uint64_t hint = 0;
    };
    const auto dimensions = [](uint32_t pastLast, bool biff5) {
        return biff5 ? Rec {0x0200, Body().U16(0).U16(static_cast<uint16_t>(pastLast)).U16(0).U16(1).U16(0)}
                     : Rec {0x0200, Body().U32(0).U32(pastLast).U16(0).U16(1).U16(0)};
    };
    struct {
        const char* what;
        uint32_t claimed;
        uint16_t rows;
        bool biff5;
        bool honest;  // the claim stands
    } const cases[] = {
        {"the rows there are", 3'000, 3'000, false, true},
        {"more rows than there are, within reason", 4'000, 3'000, false, true},
        {"four billion rows", 0xFFFF'FFFF, 3, false, false},
        {"four billion rows over many cells", 0xFFFF'FFFF, 3'000, false, false},
        {"the most an Excel 95 sheet can claim", 0xFFFF, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rec> records {dimensions(c.claimed, c.biff5)};
        for (uint16_t row = 0; row < c.rows; ++row)
            records.push_back(Number(row, 0, row));
        const Bytes stream =
            WorkbookStream({}, {{c.biff5 ? SheetName5("S") : SheetName(u"S"), records}}, c.biff5);
        xls::WorkbookGlobals globals;
        ASSERT_EQ(xls::ReadWorkbookGlobals(stream, c.biff5 ? xls::Biff::V5 : xls::Biff::V8, globals),
            WorkbookStatus::Ok);
        RowHint hint;
        ASSERT_EQ(
            xls::StreamSheetCells(stream, globals.sheets.at(0).offset, globals, hint), WorkbookStatus::Ok);
        if (c.honest) {
            EXPECT_EQ(hint.hint, c.claimed);
        }
        EXPECT_GE(hint.hint, c.rows);
        EXPECT_LE(hint.hint, stream.size() / 10) << "rows no record could hold";
    }
}

TEST(XlsRecords, CellLimitMakesTheSheetTooLarge)
{
    Bytes stream = WorkbookStream({},
        {{SheetName(u"S"),
            {Number(0, 0, 1), Number(0, 1, 2),
                {0x00BD, Body().U16(1).U16(0).U16(0).U32(2).U16(0).U32(6).U16(1)}}}});
    xls::WorkbookGlobals globals;
    ASSERT_EQ(xls::ReadWorkbookGlobals(stream, xls::Biff::V8, globals), WorkbookStatus::Ok);
    std::vector<SheetCell> cells;
    size_t offset = globals.sheets.at(0).offset;
    EXPECT_EQ(xls::ReadSheetCells(stream, offset, globals, cells, 4), WorkbookStatus::Ok);
    EXPECT_EQ(cells.size(), 4u);
    EXPECT_EQ(xls::ReadSheetCells(stream, offset, globals, cells, 3), WorkbookStatus::TooLarge);
}

}  // namespace
}  // namespace tolvane::test
