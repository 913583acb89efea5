// Files that are not good workbooks: each ends with a clear status, and reading
// leaves nothing behind in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HandMadePackage.h"

namespace tolvane {
namespace {

using test::MinimalWorkbook;
using test::Parts;
using test::ReadAll;
using test::TempFolder;
using test::WriteAll;
using test::WriteZip;

std::string PayrollBytes()
{
    return ReadAll(std::string(TOLVANE_TEST_DATA) + "/xlsx/payroll.xlsx");
}

Parts OneCellWorkbook()
{
    return MinimalWorkbook({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"});
}

// A cell that needs the first string of the table.
const std::string kOneSharedString = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";

Parts WithPart(Parts parts, const std::string& name, const std::string& content)
{
    parts[name] = content;
    return parts;
}

Parts WithoutPart(Parts parts, const std::string& name)
{
    parts.erase(name);
    return parts;
}

// A compound file holding the named streams, one 512-byte directory sector after the header.
std::string CompoundFile(const std::vector<std::string>& streams)
{
    std::string file(512, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    file.replace(0, 8, reinterpret_cast<const char*>(signature), 8);
    file[0x1A] = 3;  // major version
    file[0x1E] = 9;  // 512-byte sectors
    std::vector<std::pair<std::string, char>> entries {{"Root Entry", 5}};
    for (const std::string& name : streams)
        entries.push_back({name, 2});
    std::string directory(512, '\0');
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, type] = entries[i];
        char* entry = &directory[i * 128];
        for (size_t c = 0; c < name.size(); ++c)
            entry[2 * c] = name[c];
        entry[0x40] = char(2 * (name.size() + 1));
        entry[0x42] = type;
    }
    return file + directory;
}

// Overwrites the inflated size an entry claims, in its local and central headers.
void ClaimUncompressedSize(std::string& zip, const std::string& entry, uint32_t size)
{
    const auto patch = [&](const char* magic, size_t nameLengthAt, size_t nameAt, size_t sizeAt) {
        for (size_t at = zip.find(magic); at != std::string::npos; at = zip.find(magic, at + 4)) {
            const size_t nameLength =
                uint8_t(zip[at + nameLengthAt]) | uint8_t(zip[at + nameLengthAt + 1]) << 8;
            if (zip.compare(at + nameAt, nameLength, entry) != 0)
                continue;
            for (int i = 0; i < 4; ++i)
                zip[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
        }
    };
    patch("PK\x03\x04", 26, 30, 22);
    patch("PK\x01\x02", 28, 46, 24);
}

// Renames zip entries after the fact, in both headers, to names no zip writer
// here would accept (a second entry of one name); `to` has the length of `from`.
std::string RenamedEntries(std::string zip, const std::string& from, const std::string& to)
{
    for (size_t at = zip.find(from); at != std::string::npos; at = zip.find(from, at + from.size()))
        zip.replace(at, from.size(), to);
    return zip;
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    WorkbookStatus status;
};

const std::vector<BadFile> kBadFiles = {
    {"MissingFile", [](const std::string&) {}, WorkbookStatus::CannotOpen},
    {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
        WorkbookStatus::CannotOpen},
    {"EmptyFile", [](const std::string& path) { WriteAll(path, ""); }, WorkbookStatus::NotAWorkbook},
    {"TextFile", [](const std::string& path) { WriteAll(path, "6228480012345678~|张三~|1500.00\n"); },
        WorkbookStatus::NotAWorkbook},
    {"CompoundFileWithoutEncryption",
        [](const std::string& path) { WriteAll(path, CompoundFile({"Workbook"})); },
        WorkbookStatus::NotAWorkbook},
    {"ZipOfSomethingElse",
        [](const std::string& path) {
            WriteZip(path, {{"readme.txt", "hello"}});
        },
        WorkbookStatus::NotAWorkbook},
    {"WordDocument",
        [](const std::string& path) {
            Parts parts = OneCellWorkbook();
            parts["_rels/.rels"] =
                "<Relationships><Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/"
                "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
            parts["word/document.xml"] = "<w:document xmlns:w=\"urn:w\"><w:body/></w:document>";
            WriteZip(path, parts);
        },
        WorkbookStatus::NotAWorkbook},
    {"TruncatedToTwoBytes", [](const std::string& path) { WriteAll(path, PayrollBytes().substr(0, 2)); },
        WorkbookStatus::NotAWorkbook},
    {"TruncatedAfterFirstHeader",
        [](const std::string& path) { WriteAll(path, PayrollBytes().substr(0, 40)); },
        WorkbookStatus::Damaged},
    {"TruncatedToHalf",
        [](const std::string& path) {
            const std::string bytes = PayrollBytes();
            WriteAll(path, bytes.substr(0, bytes.size() / 2));
        },
        WorkbookStatus::Damaged},
    {"LastByteMissing",
        [](const std::string& path) {
            const std::string bytes = PayrollBytes();
            WriteAll(path, bytes.substr(0, bytes.size() - 1));
        },
        WorkbookStatus::Damaged},
    {"CorruptedSheetData",
        [](const std::string& path) {
            std::string bytes = PayrollBytes();
            const std::string name = "xl/worksheets/sheet1.xml";
            size_t at = bytes.find("PK\x03\x04");
            while (bytes.compare(at + 30, name.size(), name) != 0)
                at = bytes.find("PK\x03\x04", at + 4);
            const size_t extra = uint8_t(bytes[at + 28]) | uint8_t(bytes[at + 29]) << 8;
            for (size_t i = 0; i < 40; ++i)
                bytes[at + 30 + name.size() + extra + 10 + i] ^= 0x5A;
            WriteAll(path, bytes);
        },
        WorkbookStatus::Damaged},
    {"OnePartNameTwice",
        [](const std::string& path) {
            Parts parts = OneCellWorkbook();
            parts["xl/worksheets/sheetX.xml"] = "<worksheet><sheetData/></worksheet>";
            WriteZip(path, parts);
            WriteAll(
                path, RenamedEntries(ReadAll(path), "xl/worksheets/sheetX.xml", "xl/worksheets/sheet1.xml"));
        },
        WorkbookStatus::Damaged},
    {"OnePartNameTwiceInAnotherCase",
        [](const std::string& path) {
            WriteZip(path, WithPart(OneCellWorkbook(), "XL/Worksheets/Sheet1.xml", "<worksheet/>"));
        },
        WorkbookStatus::Damaged},
    {"WorkbookPartMissing",
        [](const std::string& path) { WriteZip(path, WithoutPart(OneCellWorkbook(), "xl/workbook.xml")); },
        WorkbookStatus::Damaged},
    {"SheetPartMissing",
        [](const std::string& path) {
            WriteZip(path, WithoutPart(OneCellWorkbook(), "xl/worksheets/sheet1.xml"));
        },
        WorkbookStatus::Damaged},
    {"SharedStringsPartMissing",
        [](const std::string& path) {
            WriteZip(
                path, WithoutPart(MinimalWorkbook({kOneSharedString, {"<t>a</t>"}}), "xl/sharedStrings.xml"));
        },
        WorkbookStatus::Damaged},
    {"SharedStringsPartOfNoBytes",
        [](const std::string& path) {
            WriteZip(path,
                WithPart(MinimalWorkbook({kOneSharedString, {"<t>a</t>"}}), "xl/sharedStrings.xml", ""));
        },
        WorkbookStatus::Damaged},
    {"SharedStringsPartOfOnlyADeclaration",
        [](const std::string& path) {
            WriteZip(path,
                WithPart(
                    MinimalWorkbook({"", {"<t>a</t>"}}), "xl/sharedStrings.xml", "<?xml version=\"1.0\"?>"));
        },
        WorkbookStatus::Damaged},
    {"WorkbookWithBrokenTag",
        [](const std::string& path) {
            WriteZip(path,
                WithPart(OneCellWorkbook(), "xl/workbook.xml",
                    "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"></sheets>"));
        },
        WorkbookStatus::Damaged},
    {"WorkbookWithoutSheets",
        [](const std::string& path) {
            WriteZip(path, WithPart(OneCellWorkbook(), "xl/workbook.xml", "<workbook><sheets/></workbook>"));
        },
        WorkbookStatus::Damaged},
    {"EntityExpansion",
        [](const std::string& path) {
            Parts parts = MinimalWorkbook({"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {"<t/>"}});
            parts["xl/sharedStrings.xml"] =
                "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                "<sst><si><t>&b;</t></si></sst>";
            WriteZip(path, parts);
        },
        WorkbookStatus::Damaged},
    {"EncryptedZipEntry",
        [](const std::string& path) { WriteZip(path, OneCellWorkbook(), "xl/worksheets/sheet1.xml"); },
        WorkbookStatus::PasswordProtected},
    {"EncryptedPackage",
        [](const std::string& path) {
            WriteAll(path, CompoundFile({"EncryptionInfo", "EncryptedPackage"}));
        },
        WorkbookStatus::PasswordProtected},
};

class BadFiles : public ::testing::TestWithParam<BadFile> { };

TEST_P(BadFiles, EndWithAClearStatus)
{
    TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    GetParam().make(path);
    const auto before = std::filesystem::exists(path);

    const test::SheetRead read = test::ReadFirstSheet(path);
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_TRUE(read.cells.empty());

    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.File("")))
        ++entries;
    EXPECT_EQ(entries, before ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Xlsx, BadFiles, ::testing::ValuesIn(kBadFiles),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Zip files written on Windows may separate folders with backslashes; the
// relationships still name the parts with slashes.
TEST(PartNames, BackslashesReadAsSlashes)
{
    TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    Parts backslashed;
    for (const auto& [name, content] : OneCellWorkbook()) {
        std::string windowsName = name;
        std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
        backslashed[windowsName] = content;
    }
    WriteZip(path, backslashed);
    const test::SheetRead read = test::ReadFirstSheet(path);
    ASSERT_EQ(read.status, WorkbookStatus::Ok);
    ASSERT_EQ(read.cells.size(), 1u);
    EXPECT_EQ(read.cells[0].value.number, 1);
}

// Parts that inflate past the limit, whether their headers admit it or not.
class OversizedPart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        std::string sheet = "<worksheet><sheetData>";
        sheet.append(kMaxInflatedPartBytes, ' ');
        sheet += "</sheetData></worksheet>";
        WriteZip(
            s_folder->File("honest.xlsx"), WithPart(OneCellWorkbook(), "xl/worksheets/sheet1.xml", sheet));
        std::string lying = ReadAll(s_folder->File("honest.xlsx"));
        ClaimUncompressedSize(lying, "xl/worksheets/sheet1.xml", 1000);
        WriteAll(s_folder->File("lying.xlsx"), lying);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static TempFolder* s_folder;
};

TempFolder* OversizedPart::s_folder = nullptr;

TEST_F(OversizedPart, IsTooLargeWhenItsSizeIsAdmitted)
{
    EXPECT_EQ(test::ReadFirstSheet(s_folder->File("honest.xlsx")).status, WorkbookStatus::TooLarge);
}

TEST_F(OversizedPart, IsTooLargeWhenItsHeadersClaimLess)
{
    EXPECT_EQ(test::ReadFirstSheet(s_folder->File("lying.xlsx")).status, WorkbookStatus::TooLarge);
}

TEST(CellLimit, StopsASheetWithTooManyValueCells)
{
    std::string row = "<row>";
    for (uint32_t i = 0; i < 16384; ++i)
        row += "<c><v>1</v></c>";
    row += "</row>";
    std::string sheetData;
    const size_t rows = kMaxSheetCells / 16384 + 1;
    sheetData.reserve(rows * row.size());
    for (size_t i = 0; i < rows; ++i)
        sheetData += row;

    TempFolder folder;
    WriteZip(folder.File("many.xlsx"), MinimalWorkbook({sheetData}));
    EXPECT_EQ(test::ReadFirstSheet(folder.File("many.xlsx")).status, WorkbookStatus::TooLarge);
}

}  // namespace
}  // namespace tolvane
