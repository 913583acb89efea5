#include "output/EncryptPayroll.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <unistd.h>

#include "PlainOpenSsl.h"
#include "output/ApplicationForm.h"
#include "support/FileStepFault.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using test::ClockAt;
using test::PassedPayroll;
using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

// 7 March 2025, 14:05:07.042: verification code "04207".
const LocalClock kClock = ClockAt(2025, 3, 7, 14, 5, 7, 42);

const std::vector<test::Record> kTwoRecords = {
    {"6222020200112233", GBK("张三"), "1500.50", 150050},
    {"6228480012345678901", GBK("李四"), "20", 2000},
};

class EncryptPayrollTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(EncryptPayrollTest, FileDecodesWithPlainOpenSslAndFormLiesBeside)
{
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    const EncryptOutcome outcome = EncryptPayroll(check, GBK("测试单位"), kClock);
    ASSERT_TRUE(outcome.written) << GbkToUtf8(outcome.error);
    ASSERT_TRUE(outcome.formWritten) << GbkToUtf8(outcome.error);
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(outcome.code, "04207");
    EXPECT_EQ(outcome.datPath, folder.File("pay.DAT"));
    EXPECT_EQ(outcome.formPath, folder.File("pay.txt"));

    const std::string file = ReadAll(outcome.datPath);
    ASSERT_GT(file.size(), 33u);
    const size_t n = static_cast<unsigned char>(file[0]);
    ASSERT_EQ(n % 16, 0u);
    ASSERT_GE(file.size(), 33 + n);
    const std::string e1 = file.substr(17, n);
    const std::string e2 = file.substr(33 + n);
    EXPECT_EQ(file.substr(1, 16), test::Md5(e1));
    EXPECT_EQ(file.substr(17 + n, 16), test::Md5(e2));

    const std::string recordLength = std::to_string(check.m_recordText.size() - 1);
    const std::string headerText = "110060001|2|152050|07032025|" + recordLength + "|04207";
    std::string paddedHeader = headerText;
    paddedHeader.resize(n, '\0');
    EXPECT_EQ(test::AesDecrypt("mornglade", e1), paddedHeader);
    EXPECT_EQ(n, 48u);  // 36 bytes of header text

    std::string paddedBody = check.m_recordText;
    paddedBody.resize((paddedBody.size() + 15) / 16 * 16, '\0');
    EXPECT_EQ(test::AesDecrypt(headerText, e2), paddedBody);

    const Text expectedForm = ApplicationFormText(FormValuesFor(check, GBK("测试单位"), "04207", kClock));
    EXPECT_EQ(ReadAll(outcome.formPath), expectedForm);
}

TEST_F(EncryptPayrollTest, ReplacesAnEarlierFileWithANewCode)
{
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    const EncryptOutcome first = EncryptPayroll(check, "", ClockAt(2025, 3, 7, 14, 5, 7, 42));
    const std::string firstBytes = ReadAll(first.datPath);
    const EncryptOutcome second = EncryptPayroll(check, "", ClockAt(2025, 3, 7, 14, 5, 8, 1));
    ASSERT_TRUE(second.written);
    EXPECT_EQ(second.code, "00108");
    const std::string secondBytes = ReadAll(second.datPath);
    EXPECT_NE(secondBytes, firstBytes);
    // Same unit, count and leading total digits: the body key and so the body are unchanged.
    const size_t n = static_cast<unsigned char>(firstBytes[0]);
    EXPECT_EQ(secondBytes.substr(17 + n), firstBytes.substr(17 + n));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path().string()), fs::directory_iterator()),
        2);  // no temporaries left
}

TEST_F(EncryptPayrollTest, UnwritableFileHandsOutNoCodeAndNoForm)
{
    WriteAll(folder.File("plain"), "not a folder");
    fs::create_directory(folder.File("folder.DAT"));
    fs::create_directory(folder.File("locked"));
    WriteAll(folder.File("locked/pay.DAT"), "earlier file");
    fs::permissions(folder.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool lockedIsWritable =
        ::access((folder.File("locked")).c_str(), W_OK) == 0;  // root ignores the bits

    struct Case {
        const char* name;
        std::string dir;
        std::string file;
    } const cases[] = {
        {"missing folder", folder.File("missing"), "pay.DAT"},
        {"under a regular file", folder.File("plain"), "pay.DAT"},
        {"path is a folder", folder.Path().string(), "folder.DAT"},
        {"folder without write permission", folder.File("locked"), "pay.DAT"},
    };
    for (const Case& c : cases) {
        if (c.dir == folder.File("locked") && lockedIsWritable)
            continue;
        const ValidationState check = PassedPayroll(kTwoRecords, "110060001", c.dir, c.file);
        const EncryptOutcome outcome = EncryptPayroll(check, "", kClock);
        EXPECT_FALSE(outcome.written) << c.name;
        EXPECT_FALSE(outcome.formWritten) << c.name;
        EXPECT_TRUE(outcome.code.empty()) << c.name;
        EXPECT_NE(outcome.error.find(Utf8ToGbk(check.m_outPath)), Text::npos) << c.name;
        EXPECT_FALSE(fs::exists(outcome.formPath)) << c.name;
    }
    if (!lockedIsWritable) {
        EXPECT_EQ(ReadAll(folder.File("locked/pay.DAT")), "earlier file");
    }
    EXPECT_TRUE(fs::is_directory(folder.File("folder.DAT")));
}

TEST_F(EncryptPayrollTest, UnwritableFormWritesNeitherFile)
{
    fs::create_directory(folder.File("pay.txt"));
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    const EncryptOutcome outcome = EncryptPayroll(check, "", kClock);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.code, "");
    EXPECT_FALSE(outcome.formWritten);
    EXPECT_NE(outcome.error.find(Utf8ToGbk(folder.File("pay.txt"))), Text::npos);
    EXPECT_FALSE(fs::exists(folder.File("pay.DAT")));
}

TEST_F(EncryptPayrollTest, FormFailingAfterTheFileKeepsTheFileAndTheCode)
{
    const test::FileStepFault fault(FileStep::PuttingInPlace, folder.File("pay.txt"), EIO);
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    const EncryptOutcome outcome = EncryptPayroll(check, "", kClock);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.code, "04207");
    EXPECT_FALSE(outcome.formWritten);
    EXPECT_NE(outcome.error.find(Utf8ToGbk(folder.File("pay.txt"))), Text::npos);
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"pay.DAT"});
}

TEST_F(EncryptPayrollTest, RefusesWhatDidNotPass)
{
    ValidationState failed = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    failed.m_passed = false;
    ValidationState empty = PassedPayroll({}, "110060001", folder.Path().string(), "pay.DAT");
    for (const ValidationState* check : {&failed, &empty}) {
        const EncryptOutcome outcome = EncryptPayroll(*check, "", kClock);
        EXPECT_FALSE(outcome.written);
        EXPECT_TRUE(outcome.code.empty());
        EXPECT_FALSE(outcome.error.empty());
    }
    EXPECT_TRUE(fs::is_empty(folder.Path().string()));
}

}  // namespace
}  // namespace tolvane
