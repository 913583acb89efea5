// Every way a file can fail to be a readable workbook, and the status it gets.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "XlsTestFiles.h"
#include "workbook/xls/CompoundFile.h"

namespace tolvane::test {
namespace {

const std::string kPayroll = std::string(TOLVANE_TEST_DATA) + "/xls/payroll.xls";

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<SheetSpec> kOneSheet {{SheetName(u"S"), {Number(0, 0, 1)}}};

Rec Bof(uint16_t type, uint16_t kind)
{
    return {type, Body().U16(0x0600).U16(kind).U32(0).U32(0)};
}

// A well-formed stream with its sheet's BOUNDSHEET offset replaced.
Bytes WithSheetOffset(uint32_t offset)
{
    Bytes stream = WorkbookStream({}, kOneSheet);
    size_t at = 16;  // the BOUNDSHEET record follows the 16-byte BOF record
    std::memcpy(&stream[at + 4], &offset, 4);
    return stream;
}

struct FailureCase {
    const char* name;
    std::function<std::string(const TempFolder&)> make;  // writes the file, returns its path
    WorkbookStatus expected;
    bool failsAtOpen;
};

std::string InCompound(const TempFolder& dir, const Bytes& stream, const char* name = "Workbook")
{
    std::string path = dir.File("case.xls");
    WriteCompoundFile(path, name, stream);
    return path;
}

std::vector<FailureCase> FailureCases()
{
    using S = WorkbookStatus;
    return {
        {"missing file", [](const TempFolder& d) { return d.File("none.xls"); }, S::CannotOpen, true},
        {"folder", [](const TempFolder& d) { return d.File(""); }, S::CannotOpen, true},
        {"empty file",
            [](const TempFolder& d) {
                WriteAll(d.File("e.xls"), "");
                return d.File("e.xls");
            },
            S::NotAWorkbook, true},
        {"text file",
            [](const TempFolder& d) {
                WriteAll(d.File("t.xls"), "a~|b~|1.00\n");
                return d.File("t.xls");
            },
            S::NotAWorkbook, true},
        {"bare workbook stream outside a compound file",
            [](const TempFolder& d) {
                Bytes stream = WorkbookStream({}, kOneSheet);
                WriteAll(d.File("b.xls"), std::string(stream.begin(), stream.end()));
                return d.File("b.xls");
            },
            S::NotAWorkbook, true},
        {"compound file without a workbook stream",
            [](const TempFolder& d) { return InCompound(d, WorkbookStream({}, kOneSheet), "WordDocument"); },
            S::NotAWorkbook, true},
        {"workbook as a storage, not a stream",
            [](const TempFolder& d) {
                WriteCompoundFile(d.File("s.xls"), "Workbook", {}, true);
                return d.File("s.xls");
            },
            S::NotAWorkbook, true},
        {"compound signature and nothing sensible after it",
            [](const TempFolder& d) {
                WriteAll(d.File("g.xls"),
                    std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'));
                return d.File("g.xls");
            },
            S::Damaged, true},
        {"compound file cut short",
            [](const TempFolder& d) {
                WriteAll(d.File("c.xls"), ReadAll(kPayroll).substr(0, 2048));
                return d.File("c.xls");
            },
            S::Damaged, true},
        {"root directory entry with a sibling",
            [](const TempFolder& d) {
                // The root entry is the first of the first directory sector; give it a left sibling.
                std::string bytes = ReadAll(kPayroll);
                uint16_t shift = 0;
                uint32_t directorySector = 0;
                std::memcpy(&shift, &bytes[0x1E], 2);
                std::memcpy(&directorySector, &bytes[0x30], 4);
                const size_t root = (size_t(directorySector) + 1) << shift;
                const uint32_t sibling = 1;
                std::memcpy(&bytes[root + 0x44], &sibling, 4);
                WriteAll(d.File("r.xls"), bytes);
                return d.File("r.xls");
            },
            S::Damaged, true},
        {"Excel 4 workbook stream in a compound file",
            [](const TempFolder& d) {
                return InCompound(d, Serialize({Bof(0x0409, 0x0100), {0x000A, {}}}));
            },
            S::TooOld, true},
        {"Excel 4 worksheet as a bare record stream",
            [](const TempFolder& d) {
                Bytes sheet =
                    Serialize({{0x0409, Body().U16(0).U16(0x0010).U16(0)}, Number(0, 0, 1), {0x000A, {}}});
                WriteAll(d.File("4.xls"), std::string(sheet.begin(), sheet.end()));
                return d.File("4.xls");
            },
            S::TooOld, true},
        {"Excel 2 worksheet as a bare record stream",
            [](const TempFolder& d) {
                Bytes sheet = Serialize({{0x0009, Body().U16(2).U16(0x0010)}, {0x000A, {}}});
                WriteAll(d.File("2.xls"), std::string(sheet.begin(), sheet.end()));
                return d.File("2.xls");
            },
            S::TooOld, true},
        {"Excel 2 NUMBER record cut short",
            [](const TempFolder& d) {
                Rec old {0x0003, Body().U16(0).U16(0).U8(0).U8(0).U8(0).U32(5)};
                return InCompound(d, WorkbookStream({}, {{SheetName(u"S"), {old}}}));
            },
            S::Damaged, false},
        {"formula text result without its STRING record",
            [](const TempFolder& d) {
                return InCompound(
                    d, WorkbookStream({}, {{SheetName(u"S"), {FormulaSpecial(0, 0, 0), Number(0, 1, 1)}}}));
            },
            S::Damaged, false},
        {"formula text result at the end of its sheet",
            [](const TempFolder& d) {
                return InCompound(d, WorkbookStream({}, {{SheetName(u"S"), {FormulaSpecial(0, 0, 0)}}}));
            },
            S::Damaged, false},
        {"formula result of an unknown kind",
            [](const TempFolder& d) {
                return InCompound(d, WorkbookStream({}, {{SheetName(u"S"), {FormulaSpecial(0, 0, 7)}}}));
            },
            S::Damaged, false},
        {"password protected",
            [](const TempFolder& d) {
                return InCompound(d, WorkbookStream({{0x002F, Body().U16(1).Raw(Bytes(52, 7))}}, kOneSheet));
            },
            S::PasswordProtected, true},
        {"stream not starting with a BOF record",
            [](const TempFolder& d) { return InCompound(d, Bytes(64, 0x41)); }, S::Damaged, true},
        {"globals without their EOF record",
            [](const TempFolder& d) { return InCompound(d, Serialize({Bof(0x0809, 0x0005)})); }, S::Damaged,
            true},
        {"record running past the end of the stream",
            [](const TempFolder& d) {
                return InCompound(
                    d, Concat(Serialize({Bof(0x0809, 0x0005)}), Body().U16(0x00E0).U16(100).U16(0)));
            },
            S::Damaged, true},
        {"half a record header at the end",
            [](const TempFolder& d) {
                return InCompound(d, Concat(Serialize({Bof(0x0809, 0x0005)}), Body().U16(0x00E0)));
            },
            S::Damaged, true},
        {"sheet offset outside the stream",
            [](const TempFolder& d) { return InCompound(d, WithSheetOffset(0x7FFFFFF0)); }, S::Damaged, true},
        {"sheet offset at a record that is no BOF",
            [](const TempFolder& d) { return InCompound(d, WithSheetOffset(4)); }, S::Damaged, false},
        {"sheet offset at the globals' own BOF",
            [](const TempFolder& d) { return InCompound(d, WithSheetOffset(0)); }, S::Damaged, false},
        {"sheet without its EOF record",
            [](const TempFolder& d) {
                Bytes stream = WorkbookStream({}, kOneSheet);
                stream.erase(stream.end() - 4, stream.end());  // its EOF record
                return InCompound(d, stream);
            },
            S::Damaged, false},
        {"embedded chart left open at the end of the sheet",
            [](const TempFolder& d) {
                return InCompound(d, WorkbookStream({}, {{SheetName(u"S"), {Bof(0x0809, 0x0020)}}}));
            },
            S::Damaged, false},
        {"shared string index beyond the table",
            [](const TempFolder& d) {
                std::vector<Rec> sst {{0x00FC, Body().U32(1).U32(1).U16(1).U8(0).Raw("a")}};
                return InCompound(d, WorkbookStream(sst, {{SheetName(u"S"), {LabelSst(0, 0, 1)}}}));
            },
            S::Damaged, false},
        {"NUMBER record too short",
            [](const TempFolder& d) {
                return InCompound(d,
                    WorkbookStream({}, {{SheetName(u"S"), {{0x0203, Body().U16(0).U16(0).U16(0).U32(0)}}}}));
            },
            S::Damaged, false},
        {"MULRK record of a broken length",
            [](const TempFolder& d) {
                return InCompound(d,
                    WorkbookStream(
                        {}, {{SheetName(u"S"), {{0x00BD, Body().U16(0).U16(0).U16(0).U32(6).U8(0)}}}}));
            },
            S::Damaged, false},
        {"LABEL longer than its record",
            [](const TempFolder& d) {
                return InCompound(d,
                    WorkbookStream({},
                        {{SheetName(u"S"), {{0x0204, Body().U16(0).U16(0).U16(0).U16(9).U8(0).Raw("ab")}}}}));
            },
            S::Damaged, false},
    };
}

TEST(XlsFailures, EachBadFileGetsItsStatus)
{
    const std::unique_ptr<SheetReader> source = MakeXlsReader();
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string path = c.make(dir);
        // A source that held a good workbook forgets it when the next Open fails.
        ASSERT_EQ(source->Open(kPayroll), WorkbookStatus::Ok);
        std::vector<SheetCell> cells {TextCell(1, 1, "stale")};
        if (c.failsAtOpen) {
            EXPECT_EQ(source->Open(path), c.expected);
            EXPECT_TRUE(source->SheetNames().empty());
            EXPECT_EQ(source->ReadSheet(0, cells), WorkbookStatus::CannotOpen);
        } else {
            ASSERT_EQ(source->Open(path), WorkbookStatus::Ok);
            EXPECT_EQ(source->ReadSheet(0, cells), c.expected);
        }
        EXPECT_TRUE(cells.empty());
    }
}

TEST(XlsFailures, SheetIndexOutOfRange)
{
    const std::unique_ptr<SheetReader> source = MakeXlsReader();
    std::vector<SheetCell> cells;
    EXPECT_EQ(source->ReadSheet(0, cells), WorkbookStatus::CannotOpen);  // nothing open yet
    ASSERT_EQ(source->Open(kPayroll), WorkbookStatus::Ok);
    EXPECT_EQ(source->ReadSheet(4, cells), WorkbookStatus::CannotOpen);
}

TEST(XlsFailures, StreamBeyondTheSizeLimit)
{
    ReadBuffer stream;
    xls::Biff biff;
    EXPECT_EQ(xls::ReadWorkbookStream(kPayroll, stream, biff, 1000), WorkbookStatus::TooLarge);
    EXPECT_EQ(xls::ReadWorkbookStream(kPayroll, stream, biff), WorkbookStatus::Ok);
}

TEST(XlsFailures, StreamNameIgnoresCase)
{
    TempFolder dir;
    ReadResult book = ReadWorkbook(InCompound(dir, WorkbookStream({}, kOneSheet), "WORKBOOK"));
    EXPECT_EQ(book.status, WorkbookStatus::Ok);
    EXPECT_EQ(book.names, (std::vector<std::string> {"S"}));
}

}  // namespace
}  // namespace tolvane::test
