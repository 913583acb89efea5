// A corpus of malformed inputs through each reader of outside bytes, each
// with the outcome the program defines for it. None may crash, and none may
// leave a file behind: the folder holding the input, and the working
// directory, must be exactly as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <zip.h>

#include "../workbook/xls/LargeXlsBooks.h"
#include "../workbook/xls/XlsTestFiles.h"
#include "ReliabilitySupport.h"
#include "app/KeyText.h"
#include "app/PayrollFileLimits.h"
#include "app/SettingsFiles.h"
#include "app/UnitNumber.h"
#include "file/FileIo.h"
#include "output/EncryptPayroll.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "picture/GifWalker.h"
#include "picture/PictureLoad.h"
#include "text/GbkConvert.h"
#include "verify/VerifyEncryptedFile.h"
#include "workbook/SheetReader.h"

namespace tolvane {
namespace {

using namespace test;

const std::string kData = TOLVANE_TEST_DATA;

// The inputs of every test, in a folder of their own that lives as long as the run.
const Scratch& Inputs()
{
    static const Scratch inputs;
    return inputs;
}

std::string Input(const std::string& name, std::string_view bytes)
{
    const std::string path = Inputs().File(name);
    WriteAll(path, bytes);
    return path;
}

// Checks that nothing is written beside the inputs, into a folder of the
// test's own, or in the working directory. Inputs are made before SetUp.
class LeavesNoFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_inputsBefore = Names(Inputs().Path());
        m_folderBefore = FolderState(m_folder.Path());
        m_cwdBefore = Names(fs::current_path());
    }
    void TearDown() override
    {
        EXPECT_EQ(Names(Inputs().Path()), m_inputsBefore) << "a reader wrote beside its input";
        EXPECT_EQ(FolderState(m_folder.Path()), m_folderBefore) << "a reader wrote into a folder it read";
        EXPECT_EQ(Names(fs::current_path()), m_cwdBefore) << "a reader wrote into the working directory";
    }
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Scratch m_folder;

private:
    std::vector<std::string> m_inputsBefore;
    std::map<std::string, std::string> m_folderBefore;
    std::vector<std::string> m_cwdBefore;
};

// ---------------------------------------------------------------------------
// Payroll sources through RunValidation.

const Text& SeparatorError()
{
    return GBK("分隔符错误!总金额为0");
}

Text Good(const char* account = "6228480012345678")
{
    return Text(account) + "~|" + GBK("张三") + "~|1500.00";
}

// An .xlsx copy of the payroll fixture whose first sheet is `head`, then
// `count` bytes of `fill`, then `tail`. The fill deflates about a
// thousandfold, so the file stays small; streamed, so the test never holds it.
std::string WithStreamedSheet(
    const std::string& path, std::string head, char fill, uint64_t count, std::string tail)
{
    fs::copy_file(kData + "/xlsx/payroll.xlsx", path, fs::copy_options::overwrite_existing);
    struct Parts {
        std::string head;
        char fill;
        uint64_t count;
        std::string tail;
        uint64_t at = 0;
        static zip_int64_t Read(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
        {
            auto& self = *static_cast<Parts*>(state);
            switch (command) {
            case ZIP_SOURCE_OPEN:
                self.at = 0;
                return 0;
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_READ: {
                auto* out = static_cast<char*>(data);
                const uint64_t total = self.head.size() + self.count + self.tail.size();
                const uint64_t n = std::min<uint64_t>(length, total - self.at);
                for (uint64_t i = 0; i < n; ++i, ++self.at) {
                    if (self.at < self.head.size())
                        out[i] = self.head[self.at];
                    else if (self.at < self.head.size() + self.count)
                        out[i] = self.fill;
                    else
                        out[i] = self.tail[self.at - self.head.size() - self.count];
                }
                return zip_int64_t(n);
            }
            case ZIP_SOURCE_STAT: {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                    ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                return -1;
            }
        }
    } parts {std::move(head), fill, count, std::move(tail)};
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (!archive)
        return {};
    const zip_int64_t index = zip_name_locate(archive, "xl/worksheets/sheet1.xml", 0);
    zip_source_t* source = zip_source_function(archive, Parts::Read, &parts);
    if (index < 0 || !source || zip_file_replace(archive, zip_uint64_t(index), source, 0) != 0) {
        zip_source_free(source);
        zip_discard(archive);
        return {};
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return zip_close(archive) == 0 ? path : std::string();
}

// A first sheet that inflates to one byte past what a reader accepts: spaces.
std::string ZipBomb(const std::string& path)
{
    return WithStreamedSheet(path, "", ' ', kMaxInflatedPartBytes + 1, "");
}

// An .xlsx copy of the payroll fixture whose first sheet has `cells` cells
// that all refer to one shared string of `bytes`.
std::string OneSharedStringEverywhere(const std::string& path, size_t bytes, int cells)
{
    fs::copy_file(kData + "/xlsx/payroll.xlsx", path, fs::copy_options::overwrite_existing);
    const std::string strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                                "spreadsheetml/2006/main\" count=\"1\" uniqueCount=\"1\"><si><t>" +
        std::string(bytes, 'x') + "</t></si></sst>";
    std::string sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                        "spreadsheetml/2006/main\"><sheetData>";
    for (int row = 1; row <= cells; ++row)
        sheet += "<row r=\"" + std::to_string(row) + "\"><c r=\"B" + std::to_string(row) +
            "\" t=\"s\"><v>0</v></c></row>";
    sheet += "</sheetData></worksheet>";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (!archive)
        return {};
    bool ok = true;
    const std::pair<const char*, const std::string*> parts[] = {
        {"xl/sharedStrings.xml", &strings}, {"xl/worksheets/sheet1.xml", &sheet}};
    for (const auto& [name, bytesOfPart] : parts) {
        const zip_int64_t index = zip_name_locate(archive, name, 0);
        zip_source_t* source = zip_source_buffer(archive, bytesOfPart->data(), bytesOfPart->size(), 0);
        if (index < 0 || !source || zip_file_replace(archive, zip_uint64_t(index), source, 0) != 0) {
            zip_source_free(source);
            ok = false;
        }
    }
    if (!ok) {
        zip_discard(archive);
        return {};
    }
    return zip_close(archive) == 0 ? path : std::string();
}

// An .xls whose one shared string of `characters` (8-bit, so continued over
// several records) fills column A of `cells` rows.
std::string OneSharedStringEverywhereXls(const std::string& path, size_t characters, int cells)
{
    using test::Body;
    using test::Rec;
    constexpr size_t kMostBody = 8224;
    std::vector<Rec> globals;
    Body sst;
    sst.U32(uint32_t(cells)).U32(1).U16(uint16_t(characters)).U8(0);
    size_t left = characters;
    size_t take = std::min(left, kMostBody - sst.bytes().size());
    globals.push_back({0x00FC, sst.Raw(std::string(take, 'x'))});
    for (left -= take; left > 0; left -= take) {
        take = std::min(left, kMostBody - 1);
        globals.push_back({0x003C, Body().U8(0).Raw(std::string(take, 'x'))});  // CONTINUE
    }
    std::vector<Rec> records;
    for (int row = 0; row < cells; ++row)
        records.push_back(test::LabelSst(uint16_t(row), 0, 0));
    test::WriteCompoundFile(
        path, "Workbook", test::WorkbookStream(globals, {{test::SheetName(u"Sheet1"), records}}));
    return path;
}

bool IsTooLarge(const std::string& workbook)
{
    ValidationState state;
    state.m_srcPath = workbook;
    return RunValidation(state, ExcelSetting {}, {}) ==
        Utf8ToGbk("Excel文件内容过大，超出可处理的范围，请检查文件后重试!");
}

// A first sheet whose one row carries an attribute of `bytes`.
std::string HugeAttribute(const std::string& path, uint64_t bytes)
{
    return WithStreamedSheet(path,
        "<?xml version=\"1.0\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\" x=\"",
        'a', bytes, "\"/></sheetData></worksheet>");
}

// The payroll fixture with the four bytes at `field` of its first central
// directory entry set to 0xFFFFFFFF.
std::string AllOnesInDirectory(size_t field)
{
    std::string bytes = *ReadFileBytes(kData + "/xlsx/payroll.xlsx");
    bytes.replace(bytes.find("PK\x01\x02") + field, 4, "\xFF\xFF\xFF\xFF");
    return Input("all-ones-" + std::to_string(field) + ".xlsx", bytes);
}

struct Outcome {
    Text errorText;  // what errorText must be, or its beginning when `prefixOnly`
    bool prefixOnly;
    Text message;  // the message box RunValidation asks for
};

Outcome Errors(const Text& text)
{
    return {text, false, {}};
}

Outcome ErrorsStartWith(const Text& text)
{
    return {text, true, {}};
}

struct BadSource {
    const char* name;
    std::function<std::string()> make;  // writes the input, returns its path
    Outcome outcome;
};

// Workbook failures reach the screen as the message and as the only error.
Outcome Unreadable(const char* utf8)
{
    return {Utf8ToGbk(utf8), false, Utf8ToGbk(utf8)};
}

void PrintTo(const BadSource& source, std::ostream* out)
{
    *out << source.name;
}

class BadSourceTest : public LeavesNoFile, public testing::WithParamInterface<BadSource> {
protected:
    void SetUp() override
    {
        m_source = GetParam().make();
        LeavesNoFile::SetUp();
    }
    std::string m_source;
};

TEST_P(BadSourceTest, FailsWithItsMessage)
{
    const BadSource& source = GetParam();
    ValidationState state;
    state.m_srcPath = m_source;
    ASSERT_FALSE(state.m_srcPath.empty()) << "the input could not be made";
    state.m_outName = "I00001234ZIRA241220251030.DAT";
    ExcelSetting excel;
    const Text message = RunValidation(state, excel, {"6228"});

    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(state.m_totalText, "Error");
    EXPECT_EQ(message, source.outcome.message) << GbkToUtf8(message);
    const Text& errors = state.m_errorText;
    const Text& expected = source.outcome.errorText;
    EXPECT_EQ(source.outcome.prefixOnly ? errors.substr(0, expected.size()) : errors, expected)
        << GbkToUtf8(errors.substr(0, 200));
}

std::string AllBytes()
{
    std::string bytes;
    for (int round = 0; round < 16; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(char(b));
    return bytes;
}

const BadSource kSources[] = {
    {"Binary", [] { return Input("binary.txt", AllBytes()); }, Errors(SeparatorError())},
    {"Empty", [] { return Input("empty.txt", ""); }, Errors(GBK("总金额为0"))},
    {"OnlyLineBreaks", [] { return Input("breaks.txt", "\n\r\n\n\n"); }, Errors(GBK("总金额为0"))},
    {"TwoSeparatorsOnly", [] { return Input("two.txt", "~|~|\n~#~#\n"); }, Errors(SeparatorError())},
    {"ThreeEmptyFields", [] { return Input("three.txt", "~|~|~|\n"); },
        ErrorsStartWith("[1" + GBK("行][~|~|~|]:\r\n\t账号长度错误!"))},
    {"LineOfFortyMegabytes", [] { return Input("long.txt", std::string(40 << 20, '7')); },
        Errors(GBK("[1行]:\r\n\t该行长度超过65536字节!\r\n总金额为0"))},
    {"AmountOfFortyMegabytes",
        [] { return Input("amount.txt", Good() + "\n6228480012345679~|x~|" + std::string(40 << 20, '9')); },
        Errors(GBK("[2行]:\r\n\t该行长度超过65536字节!\r\n"))},
    // A name has no upper bound: beside a zero amount only the amount is reported.
    {"LongNameBesideAZeroAmount",
        [] { return Input("name.txt", "6228480012345678~|" + std::string(60'000, 'n') + "~|0\n"); },
        Errors("[1" + GBK("行][6228480012345678~|") + std::string(60'000, 'n') +
            GBK("~|0]:\r\n\t工资金额错误!\r\n总金额为0"))},
    {"ZeroBytes", [] { return Input("zeros.txt", std::string(64, '\0') + "\n" + Good() + "\n"); },
        Errors(SeparatorError())},
    {"ZeroByteInTheAccount",
        [] {
            return Input("zero-account.txt",
                Good("62284800\0"
                     "12345678") +
                    "\n");
        },
        ErrorsStartWith("[1" + GBK("行][62284800"))},
    {"InvalidGbkName", [] { return Input("gbk.txt", "6228480012345678~|\xFF\xFF\x80~|abc\n"); },
        ErrorsStartWith("[1" + GBK("行][") + "6228480012345678~|\xFF\xFF\x80~|abc]:\r\n")},
    {"TruncatedXlsx",
        [] {
            const std::string bytes = *ReadFileBytes(kData + "/xlsx/payroll.xlsx");
            return Input("cut.xlsx", bytes.substr(0, bytes.size() / 2));
        },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
    {"TruncatedXls",
        [] {
            const std::string bytes = *ReadFileBytes(kData + "/xls/payroll.xls");
            return Input("cut.xls", bytes.substr(0, 1536));
        },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
    {"TextNamedXlsx", [] { return Input("text.xlsx", Good() + "\n"); },
        Unreadable("所选文件不是Excel工作簿，请选择正确的文件后重试!")},
    {"TextNamedXls", [] { return Input("text.xls", Good() + "\n"); },
        Unreadable("所选文件不是Excel工作簿，请选择正确的文件后重试!")},
    {"Excel4Worksheet",
        [] {
            // BOF of an Excel 4.0 worksheet, one NUMBER record, EOF: no compound file around them.
            return Input("old.xls",
                std::string("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00"
                            "\x03\x02\x0E\x00\x00\x00\x00\x00\x00\x00"
                            "\x00\x00\x00\x00\x00\x00\xF0\x3F\x0A\x00\x00\x00",
                    32));
        },
        Unreadable("Excel文件格式过旧，无法读取，请用Excel另存为.xls或.xlsx格式后重试!")},
    {"PasswordProtected",
        [] {
            // An encrypted Office package: a compound file whose first stream is "EncryptionInfo".
            std::string bytes(512 + 128, '\0');
            bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
            const std::string name = "EncryptionInfo";
            for (size_t i = 0; i < name.size(); ++i)
                bytes[512 + 2 * i] = name[i];
            bytes[512 + 0x40] = char(2 * (name.size() + 1));
            bytes[512 + 0x42] = 2;
            return Input("locked.xlsx", bytes);
        },
        Unreadable("Excel文件设置了密码保护，请取消密码后重试!")},
    {"ZipBomb", [] { return ZipBomb(Inputs().File("bomb.xlsx")); },
        Unreadable("Excel文件内容过大，超出可处理的范围，请检查文件后重试!")},
    {"MissingSheet",
        [] {
            const std::string path = Inputs().File("nosheet.xlsx");
            fs::copy_file(kData + "/xlsx/formats.xlsx", path, fs::copy_options::overwrite_existing);
            return path;
        },
        Unreadable("Excel文件中没有名为[Sheet1]的工作表，请检查Excel设置中的工作表名!")},
    // 0xFFFFFFFF in the first central directory entry, with no zip64 field behind it.
    {"ZipCompressedSizeOfAllOnes", [] { return AllOnesInDirectory(20); },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
    {"ZipSizeOfAllOnes", [] { return AllOnesInDirectory(24); },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
    {"ZipOffsetOfAllOnes", [] { return AllOnesInDirectory(42); },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
    {"XlsRootEntryWithSiblings", [] { return kData + "/reliability/xls_root_with_siblings.xls"; },
        Unreadable("Excel文件已损坏，无法读取，请修复或重新保存后重试!")},
};

INSTANTIATE_TEST_SUITE_P(Sources, BadSourceTest, testing::ValuesIn(kSources),
    [](const testing::TestParamInfo<BadSource>& testCase) { return std::string(testCase.param.name); });

// Millions of broken records: the messages stay a few megabytes, the rest is counted.
class MillionsOfBrokenRecords : public LeavesNoFile {
protected:
    void SetUp() override
    {
        std::string lines;
        for (int i = 0; i < 3'000'000; ++i)
            lines += "~|~|~|\n";
        m_source = Input("millions.txt", lines);
        LeavesNoFile::SetUp();
    }
    std::string m_source;
};

TEST_F(MillionsOfBrokenRecords, KeepTheMessagesBounded)
{
    ValidationState state;
    state.m_srcPath = m_source;
    RunValidation(state, ExcelSetting {}, {});
    EXPECT_FALSE(state.m_passed);
    EXPECT_LT(state.m_errorText.size(), 16u << 20);
    EXPECT_LT(state.m_messageText.size(), 32u << 20);
    const Text& end = GBK("总笔数超过3000笔总金额为0");
    ASSERT_GE(state.m_errorText.size(), end.size());
    EXPECT_EQ(state.m_errorText.substr(state.m_errorText.size() - end.size()), end);
}

// ---------------------------------------------------------------------------
// Inputs whose size, or what they claim, must not set the memory or the time
// they take. Each is made at run time in a folder of its own and measured in
// a child process; the time bounds are generous guards against a hang or a
// quadratic walk, not benchmarks.

// Writes `total` bytes to `path` by repeating `unit`, never holding more than a piece.
bool WriteRepeated(const std::string& path, std::string_view unit, uint64_t total)
{
    std::string piece;
    while (piece.size() < (1u << 20))
        piece += unit;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = true;
    for (uint64_t left = total; ok && left > 0;) {
        const size_t n = size_t(std::min<uint64_t>(left, piece.size()));
        ok = std::fwrite(piece.data(), 1, n, file) == n;
        left -= n;
    }
    return std::fclose(file) == 0 && ok;
}

// A file of `bytes` that reads as zero bytes, without taking the disk space.
bool WriteHole(const std::string& path, uint64_t bytes)
{
#ifdef _WIN32
    std::error_code error;
    std::ofstream(PathFromUtf8(path), std::ios::binary).close();
    fs::resize_file(PathFromUtf8(path), bytes, error);
    return !error;
#else
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file && ::ftruncate(::fileno(file), off_t(bytes)) == 0;
    return (file ? std::fclose(file) == 0 : false) && ok;
#endif
}

bool FailsWith(const std::string& source, const Text& errorsEnd)
{
    ValidationState state;
    state.m_srcPath = source;
    RunValidation(state, ExcelSetting {}, {"6228"});
    // Past the record limit only the records the listed messages name are
    // kept, each named by a message line of at least 14 bytes.
    const size_t named = (state.m_warningText.size() + state.m_errorText.size()) / 14;
    return !state.m_passed && state.m_errorText.ends_with(errorsEnd) &&
        state.m_recordText.size() < (1u << 20) + kMaxListedMessageBytes &&
        state.m_records.size() <= size_t(kMaxRecords) + named;
}

struct BoundedInput {
    const char* name;
    std::function<bool(const std::string& folder)> make;  // false when the input could not be made
    std::function<bool(const std::string& folder)> work;  // true when the outcome is the expected one
    int64_t maxMegabytes;                                 // how far the peak resident memory may grow
    double maxSeconds;
};

void PrintTo(const BoundedInput& input, std::ostream* out)
{
    *out << input.name;
}

const BoundedInput kBoundedInputs[] = {
    // Millions of valid records: past the record limit nothing more is kept.
    {"QuarterGigabyteOfValidRecords",
        [](const std::string& folder) {
            return WriteRepeated(folder + "/many.txt", "6228480012345678~|ab~|15\n", 256ull << 20);
        },
        [](const std::string& folder) { return FailsWith(folder + "/many.txt", GBK("总笔数超过3000笔")); },
        300, 60},
    // Millions of distinct accounts fill the duplicate index to its bound.
    {"MillionsOfDistinctAccounts",
        [](const std::string& folder) {
            std::FILE* file = std::fopen((folder + "/distinct.txt").c_str(), "wb");
            if (!file)
                return false;
            for (uint64_t i = 0; i < 6'000'000; ++i)
                std::fprintf(file, "62284800%012llu~|ab~|15\n", static_cast<unsigned long long>(i));
            return std::fclose(file) == 0;
        },
        [](const std::string& folder) {
            return FailsWith(folder + "/distinct.txt", GBK("总笔数超过3000笔"));
        },
        300, 60},
    // One line of a gigabyte that never ends, as a device of zero bytes would give.
    {"GigabyteLineWithoutLineBreak",
        [](const std::string& folder) { return WriteHole(folder + "/zeros.txt", 1ull << 30); },
        [](const std::string& folder) {
            return FailsWith(folder + "/zeros.txt", GBK("[1行]:\r\n\t该行长度超过65536字节!\r\n总金额为0"));
        },
        64, 60},
    // A sheet whose attribute of 200 MiB would be scanned again with every piece.
    {"XlsxWithAnAttributeOf200MiB",
        [](const std::string& folder) { return !HugeAttribute(folder + "/attr.xlsx", 200ull << 20).empty(); },
        [](const std::string& folder) {
            ValidationState state;
            state.m_srcPath = folder + "/attr.xlsx";
            const Text message = RunValidation(state, ExcelSetting {}, {});
            return message == Utf8ToGbk("Excel文件内容过大，超出可处理的范围，请检查文件后重试!");
        },
        256, 5},
    // An attribute within the bound is read, in far less than the bound on time.
    {"XlsxWithAnAttributeOf8MiB",
        [](const std::string& folder) { return !HugeAttribute(folder + "/attr8.xlsx", 8ull << 20).empty(); },
        [](const std::string& folder) {
            ValidationState state;
            state.m_srcPath = folder + "/attr8.xlsx";
            return RunValidation(state, ExcelSetting {}, {}).empty();
        },
        256, 5},
    // One shared string copied into every cell that refers to it.
    {"XlsxWithA4MiBStringIn6000Cells",
        [](const std::string& folder) {
            return !OneSharedStringEverywhere(folder + "/shared.xlsx", 4 << 20, 6000).empty();
        },
        [](const std::string& folder) { return IsTooLarge(folder + "/shared.xlsx"); }, 256, 5},
    {"XlsxWithA256KiBStringIn6000Cells",
        [](const std::string& folder) {
            return !OneSharedStringEverywhere(folder + "/shared256.xlsx", 256 << 10, 6000).empty();
        },
        [](const std::string& folder) { return IsTooLarge(folder + "/shared256.xlsx"); }, 256, 5},
    {"XlsWithA32767CharacterStringIn60000Cells",
        [](const std::string& folder) {
            return !OneSharedStringEverywhereXls(folder + "/shared.xls", 32767, 60000).empty();
        },
        [](const std::string& folder) { return IsTooLarge(folder + "/shared.xls"); }, 256, 5},
    // The same with its rows declared, so that the sheet is read in slices side
    // by side: the bound on text holds for all of them together.
    {"XlsWithA32767CharacterStringIn60000DeclaredRows",
        [](const std::string& folder) {
            test::WriteCompoundFile(
                folder + "/declared.xls", "Workbook", test::RepeatedLongStringBook(60000, 32767));
            return true;
        },
        [](const std::string& folder) { return IsTooLarge(folder + "/declared.xls"); }, 256, 5},
    // Within the bound on text the same string is read as usual.
    {"XlsWithA32767CharacterStringIn100Cells",
        [](const std::string& folder) {
            return !OneSharedStringEverywhereXls(folder + "/shared100.xls", 32767, 100).empty();
        },
        [](const std::string& folder) {
            ValidationState state;
            state.m_srcPath = folder + "/shared100.xls";
            return RunValidation(state, ExcelSetting {}, {}).empty();
        },
        256, 5},
    // A bank.dat of a gigabyte without a line feed is refused unread.
    {"GigabyteBankFile",
        [](const std::string& folder) { return WriteHole(folder + "/bank.dat", 1ull << 30); },
        [](const std::string& folder) {
            TextList prefixes;
            return ReadBankFile(folder + "/bank.dat", prefixes) == BankFileRead::TooLarge && prefixes.empty();
        },
        16, 10},
    // A million prefixes against the most records a file may hold: each account is one search.
    {"MillionPrefixesAgainstThreeThousandRecords",
        [](const std::string& folder) {
            return WriteRepeated(folder + "/pay.txt", "6228480012345678~|ab~|15\n", 3000 * 25);
        },
        [](const std::string& folder) {
            TextList prefixes;
            for (int i = 0; i < 1'000'000; ++i)
                prefixes.push_back("9" + std::to_string(i));
            prefixes.push_back("622848");
            ValidationState state;
            state.m_srcPath = folder + "/pay.txt";
            RunValidation(state, ExcelSetting {}, prefixes);
            return state.m_passed && state.m_ownBankCount == 3000;
        },
        300, 10},
};

class BoundedInputTest : public testing::TestWithParam<BoundedInput> { };

TEST_P(BoundedInputTest, StaysWithinItsBounds)
{
    const BoundedInput& input = GetParam();
    const Scratch folder;
    ASSERT_TRUE(input.make(folder.Path().string())) << "the input could not be made";
    const std::optional<WorkCost> cost = CostInChild([&] { return input.work(folder.Path().string()); });
    ASSERT_TRUE(cost) << "the reading died";
    EXPECT_TRUE(cost->expected);
    if (kMemoryFiguresHold) {
        EXPECT_LE(cost->peakGrowthBytes, input.maxMegabytes << 20)
            << cost->peakGrowthBytes / (1 << 20) << " MB";
    }
    EXPECT_LE(cost->seconds, input.maxSeconds * kTimeBoundScale);
    std::printf("[ figures  ] %s: %lld MB, %.2f s\n", input.name,
        static_cast<long long>(cost->peakGrowthBytes >> 20), cost->seconds);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BoundedInputTest, testing::ValuesIn(kBoundedInputs),
    [](const testing::TestParamInfo<BoundedInput>& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------
// Encrypted payroll files through VerifyEncryptedFile.

// One limit for both directions: a record text the writer takes is one the
// verifier reads. 1024 records whose amounts carry leading zeros fill it to
// the byte; one zero more and nothing is written.
TEST(LargestPayroll, TheWriterTakesWhatTheVerifierReadsAndNoMore)
{
    constexpr size_t kRecords = 1024;
    const Text head = "6228480012345678~|" + GBK("张三") + "~|";
    const size_t amountBytes = kMaxRecordTextBytes / kRecords - head.size() - 2;  // "\r\n" ends each one
    const Text amount = std::string(amountBytes - 4, '0') + "1.00";
    for (const size_t extra : {size_t {0}, size_t {1}}) {
        SCOPED_TRACE(extra);
        Scratch folder;
        std::string source;
        for (size_t i = 0; i < kRecords; ++i)
            source += head + (i == 0 ? std::string(extra, '0') : std::string()) + amount + "\n";
        ValidationState check;
        check.m_srcPath = folder.Write("source.txt", source);
        RunValidation(check, ExcelSetting {}, {});
        ASSERT_EQ(check.m_passed, 1);
        ASSERT_EQ(check.m_recordText.size(), kMaxRecordTextBytes + extra);
        check.m_unitNo = "123461789";
        check.m_outPath = folder.File("pay.DAT");

        const EncryptOutcome outcome = EncryptPayroll(check, GBK("某某公司"), kCodeClock);
        EXPECT_EQ(outcome.written, extra == 0) << GbkToUtf8(outcome.error);
        if (extra == 0) {
            EXPECT_LE(fs::file_size(outcome.datPath), kMaxPayrollFileBytes);
            EXPECT_TRUE(VerifyEncryptedFile(outcome.datPath, "123461789", outcome.code));
        } else {
            EXPECT_EQ(outcome.error, GBK("待加密数据过大，不能加密！"));
            EXPECT_EQ(folder.Entries(), std::vector<std::string> {"source.txt"});
        }
    }
}

class BadPayrollFile : public LeavesNoFile {
protected:
    static void SetUpTestSuite()
    {
        const std::string path = Inputs().File("real.DAT");
        const EncryptOutcome outcome = EncryptPayroll(PassedPayroll(path), GBK("某某公司"), test::kCodeClock);
        ASSERT_TRUE(outcome.written);
        Input("bad.DAT", "");
        s_real = new std::string(*ReadFileBytes(path));
    }
    static void TearDownTestSuite()
    {
        delete s_real;
        s_real = nullptr;
    }
    static bool Verify(const std::string& bytes)
    {
        return VerifyEncryptedFile(Input("bad.DAT", bytes), "123461789", "04207");
    }
    static std::string* s_real;
};

std::string* BadPayrollFile::s_real = nullptr;

TEST_F(BadPayrollFile, TheRealFileVerifies)
{
    EXPECT_TRUE(Verify(*s_real));
}

TEST_F(BadPayrollFile, EveryTruncationFails)
{
    for (size_t size = 0; size < s_real->size(); ++size)
        EXPECT_FALSE(Verify(s_real->substr(0, size))) << "cut to " << size << " bytes";
}

TEST_F(BadPayrollFile, EveryAlteredByteOfTheFirst64BytesFails)
{
    for (size_t at = 0; at < 64 && at < s_real->size(); ++at) {
        for (const int bit : {0x01, 0x10, 0x80, 0xFF}) {
            std::string bytes = *s_real;
            bytes[at] = char(bytes[at] ^ bit);
            EXPECT_FALSE(Verify(bytes)) << "byte " << at << " xor " << bit;
        }
    }
}

TEST_F(BadPayrollFile, ImpossibleLayoutsFail)
{
    std::string pastTheEnd = *s_real;
    pastTheEnd[0] = char(0xFF);
    std::string longBody = *s_real;
    longBody.append(65 << 20, 'x');
    const std::string cases[] = {
        pastTheEnd, longBody, std::string(1, '\0'), std::string(33, '\0'), std::string(1 << 20, char(0xFF))};
    for (const std::string& bytes : cases)
        EXPECT_FALSE(Verify(bytes)) << bytes.size() << " bytes";
    EXPECT_FALSE(VerifyEncryptedFile(m_folder.Path().string(), "123461789", "04207")) << "a folder";
    EXPECT_FALSE(VerifyEncryptedFile(m_folder.File("missing.DAT"), "123461789", "04207"));
}

// ---------------------------------------------------------------------------
// Unit numbers typed outside the entry screen, whose field takes digits only:
// any other byte would go unexamined into the file name and the header,
// where a "|" splits the header so that the file never verifies.

TEST(BadUnitNumber, OnlyDigitsAreTaken)
{
    EXPECT_TRUE(IsTypableUnitNumber("123461789"));
    const std::string cases[] = {"12|46abcd", "1234 6789", "-12346789", "12346789\n", Utf8ToGbk("1234６789"),
        std::string("1234\0"
                    "6789",
            9)};
    for (const std::string& text : cases)
        EXPECT_FALSE(IsTypableUnitNumber(text)) << text;
}

// ---------------------------------------------------------------------------
// FIFOs and devices where a file is wanted: refused at once, never waited on
// or read. Without a writer a FIFO blocks an ordinary open for ever, and
// /dev/zero never ends.

struct NotAFile {
    const char* name;
    // Places the thing at `path`.
    bool (*make)(const std::string& path);
    ErrorKind opening;  // why opening it fails
};

const NotAFile kNotFiles[] = {
#ifndef _WIN32
    // Windows has no FIFOs in folders, and no device a link could name.
    {"Fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, ErrorKind::NotAFile},
    {"EndlessDevice", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
        ErrorKind::NotAFile},
#endif
    {"Folder",
        [](const std::string& path) {
            std::error_code error;
            return std::filesystem::create_directory(PathFromUtf8(path), error);
        },
        ErrorKind::Read},
};

// A reader of outside bytes, and what it must make of something that is not
// a file: the same as of a file it cannot open.
struct NotAFileReader {
    const char* name;
    const char* file;
    void (*read)(const std::string& path);
};

void ReadAsSource(const std::string& path, const Text& errors, const Text& message)
{
    ValidationState state;
    state.m_srcPath = path;
    EXPECT_EQ(RunValidation(state, ExcelSetting {}, {"6228"}), message) << GbkToUtf8(message);
    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(state.m_errorText, errors) << GbkToUtf8(state.m_errorText);
}

const Text& CannotOpenWorkbook()
{
    static const Text message = WorkbookFailureMessage(WorkbookFailure::CannotOpen, "Sheet1");
    return message;
}

const NotAFileReader kNotFileReaders[] = {
    {"TextRoute", "pay.txt", [](const std::string& path) { ReadAsSource(path, GBK("总金额为0"), {}); }},
    {"Xlsx", "pay.xlsx",
        [](const std::string& path) { ReadAsSource(path, CannotOpenWorkbook(), CannotOpenWorkbook()); }},
    {"Xls", "pay.xls",
        [](const std::string& path) { ReadAsSource(path, CannotOpenWorkbook(), CannotOpenWorkbook()); }},
    {"PayrollFile", "pay.DAT",
        [](const std::string& path) { EXPECT_FALSE(VerifyEncryptedFile(path, "123461789", "04207")); }},
    {"ConfigFile", "config.dat",
        [](const std::string& path) {
            TextCipher cipher;
            cipher.SetKey(FixedKeyText());
            const UnitSettings settings = ReadConfigFile(path, cipher);
            EXPECT_EQ(settings.unitNumber, "");
            EXPECT_EQ(settings.unitName, "");
        }},
    {"BankFile", "bank.dat",
        [](const std::string& path) {
            TextList prefixes;
            ReadBankFile(path, prefixes);
            EXPECT_TRUE(prefixes.empty());
        }},
};

class NotAFileTest : public LeavesNoFile,
                     public testing::WithParamInterface<std::tuple<NotAFile, NotAFileReader>> { };

TEST_P(NotAFileTest, IsReadLikeAFileThatCannotBeOpened)
{
    const auto& [thing, reader] = GetParam();
    // Each case in a folder of its own, since a FIFO must not be read by the leak check.
    TempFolder folder;
    const std::string path = folder.File(reader.file);
    ASSERT_TRUE(thing.make(path)) << std::strerror(errno);
    const Result<ByteStream> opened = ByteStream::OpenFile(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, thing.opening);
    reader.read(path);
}

INSTANTIATE_TEST_SUITE_P(Readers, NotAFileTest,
    testing::Combine(testing::ValuesIn(kNotFiles), testing::ValuesIn(kNotFileReaders)),
    [](const testing::TestParamInfo<std::tuple<NotAFile, NotAFileReader>>& testCase) {
        return std::string(std::get<0>(testCase.param).name) + "_" + std::get<1>(testCase.param).name;
    });

// ---------------------------------------------------------------------------
// GIFs through the walker and the loader.

struct CountingDecoder {
    std::optional<int> Decode(std::span<const uint8_t>) const { return 1; }
    std::optional<int> DecodeFrame(const FrameGif&, const GifScreen&) const { return 1; }
    static std::pair<int32_t, int32_t> SizeOf(int) { return {1, 1}; }
};

// Frames the walker counts and cuts, which must agree.
uint32_t Frames(std::span<const uint8_t> data)
{
    const uint32_t counted = CountGifFrames(data);
    GifWalker walker(data);
    uint32_t cut = 0;
    while (walker.CutNextFrame())
        ++cut;
    EXPECT_EQ(cut, counted);
    return counted;
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(BadGif, EveryTruncationOfTheBannerKeepsTheFramesBeforeTheCut)
{
    const std::string banner = *ReadFileBytes(TOLVANE_ASSETS "/picture/banner.gif");
    const std::vector<uint8_t> bytes = Bytes(banner);
    ASSERT_EQ(Frames(bytes), 48u);
    uint32_t previous = 0;
    // Every 7th length keeps the run short while still cutting inside every block.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        const uint32_t frames = Frames(std::span(bytes).first(size));
        EXPECT_GE(frames, previous) << size;
        EXPECT_LE(frames, 48u);
        previous = frames;
    }
}

TEST(BadGif, MalformedStreamsEndTheWalk)
{
    const std::string screen("GIF89a\x0A\x00\x08\x00\x80\x00\x00"
                             "\x00\x00\x00\xFF\xFF\xFF",
        19);
    const std::string image("\x2C\x00\x00\x00\x00\x0A\x00\x08\x00\x00\x02\x02\xAA\xBB\x00", 15);
    const struct {
        const char* what;
        std::string bytes;
        uint32_t frames;
    } cases[] = {
        {"signature only", "GIF", 0},
        {"screen cut short", screen.substr(0, 12), 0},
        {"colour table cut short", screen.substr(0, 16), 0},
        {"no blocks", screen, 0},
        {"sub-blocks run past the end", screen + image + image.substr(0, 12) + "\xFF\x01", 1},
        {"unknown block after a frame", screen + image + "\x99" + image, 1},
        {"unknown extension label", screen + "\x21\x42\x00" + image, 0},
        {"control without a graphic", screen + std::string("\x21\xF9\x04\x00\x04\x00\x00\x00", 8) + ";", 0},
        {"every size byte 255", screen + "\x21\xFE" + std::string(4096, '\xFF'), 0},
        {"a hundred thousand frames",
            [&] {
                std::string many = screen;
                for (int i = 0; i < 100000; ++i)
                    many += image;
                return many + ";";
            }(),
            100000},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(c.bytes);
        EXPECT_EQ(Frames(bytes), c.frames) << c.what;
        CountingDecoder decoder;
        const auto loaded = LoadPicture<int>(bytes, decoder);
        EXPECT_EQ(loaded.has_value(), c.frames > 0) << c.what;
    }
}

}  // namespace
}  // namespace tolvane
