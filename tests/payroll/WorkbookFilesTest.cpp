#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PayrollTestSupport.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "file/FileIo.h"
#include "payroll/workbook/CExcelBridge.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::Shown;
using test::TempFolder;

// The same payroll workbook saved by each format's writer.
class WorkbookFile : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_fixture = std::string(TOLVANE_TEST_DATA) + "/" + GetParam() + "/payroll." + GetParam();
        if (!std::filesystem::exists(m_fixture))
            GTEST_SKIP() << m_fixture << " is not there yet";
        m_bytes = std::move(*ReadFileBytes(m_fixture));
    }

    // Validates `bytes` saved as pay.<extension> in a folder of its own and
    // checks that nothing was written beside it or in the working directory.
    ValidationState Validate(const std::string& bytes, const char* sheetUtf8, Text* message = nullptr,
        const std::string& extension = "")
    {
        TempFolder dir;
        const auto cwdEntries = EntriesIn(std::filesystem::current_path());
        ValidationState state;
        state.m_srcPath =
            dir.Write("pay." + (extension.empty() ? std::string(GetParam()) : extension), bytes);
        state.m_outName = "I00001234ZIRA20240105.DAT";
        ExcelSetting excel;
        excel.m_sheetName = Utf8ToGbk(sheetUtf8);
        const Text shown = RunValidation(state, excel, {"6228"});
        if (message)
            *message = shown;
        EXPECT_EQ(dir.Entries().size(), 1u);
        EXPECT_EQ(EntriesIn(std::filesystem::current_path()), cwdEntries);
        return state;
    }

    static size_t EntriesIn(const std::filesystem::path& folder)
    {
        return static_cast<size_t>(std::distance(
            std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }

    std::string m_fixture;
    std::string m_bytes;
};

TEST_P(WorkbookFile, Sheet1RowsBecomeRecordsFromTheUsedRange)
{
    const ValidationState state = Validate(m_bytes, "sheet1");
    EXPECT_TRUE(state.m_fromExcel);
    EXPECT_EQ(Shown(state.m_recordText),
        "账号~|户名~|金额\r\n"
        "6228480012345678~|张三~|1500.5\r\n"
        "6228480012345679~|李四~|1234.56\r\n"
        "1234567890123~|王五~|88.8\r\n"
        "6228480012345680~|赵六~|.5\r\n"
        "6.22848E+15~|周九~|100.\r\n");
    EXPECT_EQ(Shown(state.m_errorText),
        "[1行][账号~#户名~#金额]:\r\n\t账号长度错误!\r\n\t账号非数字\r\n\t金额非数字[金额]\r\n\t工资金额错误!"
        "\r\n"
        "[6行][6.22848E+15~#周九~#100.]:\r\n\t账号非数字\r\n");
    EXPECT_EQ(state.m_totalCents, 292436);
    EXPECT_EQ(state.m_ownBankCount, 3);
    EXPECT_FALSE(state.m_passed);
}

TEST_P(WorkbookFile, ReadsTheSameFromMemoryAsFromTheFile)
{
    const ValidationState fromFile = Validate(m_bytes, "sheet1");
    ValidationState fromMemory;
    fromMemory.m_srcPath = std::string("pay.") + GetParam();
    ExcelSetting excel;
    excel.m_sheetName = "sheet1";
    EXPECT_EQ(RunValidation(fromMemory, ByteInput::InMemory(m_bytes, fromMemory.m_srcPath), excel, {"6228"},
                  WorkbookReaders::Installed()),
        "");
    EXPECT_TRUE(fromMemory.m_fromExcel);
    EXPECT_EQ(fromMemory.m_recordText, fromFile.m_recordText);
    EXPECT_EQ(fromMemory.m_errorText, fromFile.m_errorText);
    EXPECT_EQ(fromMemory.m_totalCents, fromFile.m_totalCents);
}

TEST_P(WorkbookFile, SheetChosenByNameWithItsOwnUsedRange)
{
    const ValidationState state = Validate(m_bytes, "工资表");
    EXPECT_TRUE(state.m_passed) << Shown(state.m_messageText);
    EXPECT_EQ(Shown(state.m_recordText), "6228480099990001~|钱七~|300.\r\n6228480099990002~|孙八~|2000.\r\n");
    EXPECT_EQ(state.m_totalText, "2300.00");
    EXPECT_EQ(state.m_recordCount, 2);

    for (const char* sheet : {"Empty", "one"}) {
        const ValidationState empty = Validate(m_bytes, sheet);
        EXPECT_EQ(empty.m_errorText, GBK("总金额为0")) << sheet;
        EXPECT_EQ(empty.m_recordText, "");
    }
}

// The names the Excel settings offer to pick from, as the workbook orders them.
TEST_P(WorkbookFile, ListsItsSheetNames)
{
    const TextList names = WorkbookSheetNames(ByteInput::InMemory(m_bytes), WorkbookReaders::Installed());
    std::string shown;
    for (const Text& name : names)
        shown += Shown(name) + ";";
    EXPECT_EQ(shown, "Sheet1;工资表;Empty;One;");
    for (const std::string& bytes :
        {std::string(), std::string("6228480012345678~|张三~|1500\n"), m_bytes.substr(0, m_bytes.size() / 2)})
        EXPECT_TRUE(WorkbookSheetNames(ByteInput::InMemory(bytes), WorkbookReaders::Installed()).empty());
}

// The message box names the sheets the workbook has below the message; the
// results hold the message alone, and the next check forgets the sheets.
TEST_P(WorkbookFile, AMissingSheetIsToldWithTheSheetsItHas)
{
    Text message;
    ValidationState state = Validate(m_bytes, "工资", &message);
    EXPECT_EQ(Shown(message), "Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!");
    EXPECT_EQ(state.m_errorText, message);
    EXPECT_EQ(Shown(ValidationMessageBoxText(state, message)),
        "Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!\r\n"
        "本工作簿中的工作表：Sheet1、工资表、Empty、One");

    TempFolder dir;
    state.m_srcPath = dir.Write(std::string("pay.") + GetParam(), m_bytes);
    ExcelSetting excel;
    excel.m_sheetName = GBK("工资表");
    EXPECT_EQ(RunValidation(state, excel, {}), "");
    EXPECT_TRUE(state.m_workbookSheets.empty());
    // Another failure has no sheets to name.
    const ValidationState truncated = Validate(m_bytes.substr(0, m_bytes.size() / 2), "工资", &message);
    EXPECT_EQ(ValidationMessageBoxText(truncated, message), message);
}

TEST_P(WorkbookFile, UnreadableCopiesFailWithoutRecords)
{
    struct {
        const char* what;
        std::string bytes;
        const char* sheet;
        std::vector<const char*> messages;  // any of these
    } const cases[] = {
        {"missing sheet", m_bytes, "工资",
            {"Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!"}},
        {"truncated", m_bytes.substr(0, m_bytes.size() / 2), "Sheet1",
            {"Excel文件已损坏，无法读取，请修复或重新保存后重试!",
                "所选文件不是Excel工作簿，请选择正确的文件后重试!"}},
        {"not a workbook", "6228480012345678~|张三~|1500\n", "Sheet1",
            {"所选文件不是Excel工作簿，请选择正确的文件后重试!"}},
        {"empty file", "", "Sheet1", {"所选文件不是Excel工作簿，请选择正确的文件后重试!"}},
    };
    for (const auto& c : cases) {
        Text message;
        const ValidationState state = Validate(c.bytes, c.sheet, &message);
        EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), Shown(message)), c.messages.end())
            << c.what << ": " << Shown(message);
        EXPECT_FALSE(state.m_passed);
        EXPECT_EQ(state.m_recordText, "") << c.what;
    }
}

// The .xls copy with a password record right after the workbook's first record.
std::string WithXlsPassword(std::string bytes)
{
    const std::string bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    const size_t at = bytes.find(bof);
    if (at == std::string::npos || at + 4 + 16 + 2 > bytes.size())
        return {};
    bytes[at + 20] = 0x2F;  // the next record becomes FILEPASS
    bytes[at + 21] = 0;
    return bytes;
}

// An encrypted Office package: a compound file with an "EncryptionInfo" stream.
std::string EncryptedPackage()
{
    std::string bytes(512 + 128, '\0');
    bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const std::string name = "EncryptionInfo";
    for (size_t i = 0; i < name.size(); ++i)
        bytes[512 + 2 * i] = name[i];
    bytes[512 + 0x40] = static_cast<char>(2 * (name.size() + 1));
    bytes[512 + 0x42] = 2;
    return bytes;
}

// The .xlsx copy whose zip directory says the first sheet unpacks to 512 MB.
std::string WithHugeSheetPart(std::string bytes)
{
    const std::string part = "xl/worksheets/sheet1.xml";
    for (size_t at = bytes.find("PK\1\2"); at != std::string::npos; at = bytes.find("PK\1\2", at + 4)) {
        if (at + 46 + part.size() > bytes.size())
            break;
        const size_t nameLength =
            static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29]) << 8;
        if (bytes.compare(at + 46, nameLength, part) == 0) {
            bytes.replace(at + 24, 4, std::string("\0\0\0\x20", 4));
            return bytes;
        }
    }
    return {};
}

TEST_P(WorkbookFile, ProtectedAndOversizedWorkbooksSayWhy)
{
    const std::string password = "Excel文件设置了密码保护，请取消密码后重试!";
    const std::string tooLarge = "Excel文件内容过大，超出可处理的范围，请检查文件后重试!";
    std::vector<std::pair<std::string, std::string>> cases;  // bytes, message
    if (std::string(GetParam()) == "xls") {
        cases = {{WithXlsPassword(m_bytes), password}};
    } else {
        cases = {{EncryptedPackage(), password}, {WithHugeSheetPart(m_bytes), tooLarge}};
    }
    for (const auto& [bytes, expected] : cases) {
        ASSERT_FALSE(bytes.empty()) << "the fixture no longer has the structure this copy patches";
        Text message;
        const ValidationState state = Validate(bytes, "Sheet1", &message);
        EXPECT_EQ(Shown(message), expected);
        EXPECT_EQ(state.m_recordText, "");
    }
}

// A reader whose libraries are not installed is no reader: the check says so
// and the program goes on, for the next source as much as for this one.
TEST_P(WorkbookFile, MissingReaderLibrariesFailTheCheckWithTheInstallMessage)
{
    if (std::string(GetParam()) != "xlsx")
        GTEST_SKIP() << "the .xls reader loads no library";
    for (const char* library : {"libzip"}) {
        SCOPED_TRACE(library);
        HideOnDemandLibrariesForTest(library);
        Text message;
        const ValidationState state = Validate(m_bytes, "Sheet1", &message);
        HideOnDemandLibrariesForTest("");
        EXPECT_EQ(Shown(message), "Excel未安装或者非正常安装，请重新安装后重试!");
        EXPECT_FALSE(state.m_passed);
        EXPECT_EQ(state.m_recordText, "");
    }
    EXPECT_TRUE(Validate(m_bytes, "Sheet1").m_fromExcel) << "read again once the libraries are back";
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFile, ::testing::Values("xlsx", "xls"),
    [](const ::testing::TestParamInfo<const char*>& testCase) { return std::string(testCase.param); });

}  // namespace
}  // namespace tolvane
