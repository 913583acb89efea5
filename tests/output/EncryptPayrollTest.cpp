#include "output/EncryptPayroll.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "PlainOpenSsl.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "output/ApplicationForm.h"
#include "output/OutputProblem.h"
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
    EXPECT_EQ(test::NormalPath(outcome.datPath), folder.File("pay.DAT"));
    EXPECT_EQ(test::NormalPath(outcome.formPath), folder.File("pay.txt"));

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

// Without the cipher's library nothing is written and no code handed out,
// where the first cipher call would have ended the program.
TEST_F(EncryptPayrollTest, AMissingCryptoLibraryWritesNothingAndSaysWhy)
{
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    HideOnDemandLibrariesForTest("libcrypto");
    const EncryptOutcome outcome = EncryptPayroll(check, GBK("测试单位"), kClock);
    HideOnDemandLibrariesForTest("");
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.formWritten);
    EXPECT_TRUE(outcome.code.empty());
    EXPECT_EQ(GbkToUtf8(outcome.error), "加密组件未安装或者非正常安装，请重新安装后重试！");
    ASSERT_TRUE(outcome.cause);
    EXPECT_EQ(outcome.cause->kind, ErrorKind::Unavailable);
    EXPECT_FALSE(fs::exists(outcome.datPath));
    EXPECT_FALSE(fs::exists(outcome.formPath));
    EXPECT_TRUE(EncryptPayroll(check, GBK("测试单位"), kClock).written) << "written once the library is back";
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
    EXPECT_NE(outcome.error.find(Utf8ToGbk(check.m_outDir + "pay.txt")), Text::npos);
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
    EXPECT_NE(outcome.error.find(Utf8ToGbk(check.m_outDir + "pay.txt")), Text::npos);
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"pay.DAT"});
}

// Neither file goes over what the run read, nor takes a name the writers
// keep for themselves; nothing is written and the message says why.
TEST_F(EncryptPayrollTest, RefusesOutputsThatAreInputsOrReservedNames)
{
    const std::string source = folder.Write("pay.src", "the payroll");
    const std::string bank = folder.Write("prefixes.txt", "622202");
    struct Case {
        const char* name;
        const char* shown;
    } const cases[] = {
        {".tolvane.lock", "加密文件不能使用本程序自用的文件名："},
        {".tolvane-ABCDEFGH.tmp", "加密文件不能使用本程序自用的文件名："},
        {"pay.src", "加密文件与待加密数据文件相同："},
        {"prefixes.txt", "加密文件与本行账号前缀文件相同："},
        {"prefixes.DAT", "柜台代发业务申请单与本行账号前缀文件相同："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), c.name);
        check.m_srcPath = source;
        const EncryptOutcome outcome = EncryptPayroll(check, "", kClock, bank);
        EXPECT_FALSE(outcome.written);
        EXPECT_TRUE(outcome.code.empty());
        EXPECT_EQ(GbkToUtf8(outcome.error).rfind(c.shown, 0), 0u) << GbkToUtf8(outcome.error);
    }
    EXPECT_EQ(folder.Entries(), (std::vector<std::string> {"pay.src", "prefixes.txt"}));
    EXPECT_EQ(ReadAll(bank), "622202");
}

#ifndef _WIN32
// Windows has no FIFOs in folders.
// A lock path that is not a file is told as the folder's matter, and an
// earlier pair stays as it was.
TEST_F(EncryptPayrollTest, AFifoAtTheLockPathIsSaidSo)
{
    WriteAll(folder.File("pay.DAT"), "earlier file");
    ASSERT_EQ(::mkfifo(folder.File(".tolvane.lock").c_str(), 0600), 0);
    const ValidationState check = PassedPayroll(kTwoRecords, "110060001", folder.Path().string(), "pay.DAT");
    const EncryptOutcome outcome = EncryptPayroll(check, "", kClock);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(GbkToUtf8(outcome.error),
        "加密文件写入失败：" + folder.File("pay.DAT") + "，文件夹" + folder.Path().string() +
            "中的.tolvane.lock是一个命名管道，请将其移走后重试。");
    EXPECT_EQ(ReadAll(folder.File("pay.DAT")), "earlier file");
}
#endif

TEST(WriteFailureText, SaysWhatStoodInTheWay)
{
    struct Case {
        Error cause;
        const char* tail;  // after "加密文件写入失败：out/pay.DAT"
    } const cases[] = {
        {{ErrorKind::FolderBusy, 0}, "，文件夹out中另有程序正在写入，请稍后重试。"},
        {{ErrorKind::LockInTheWay, EISDIR}, "，文件夹out中的.tolvane.lock是一个文件夹，请将其移走后重试。"},
        {{ErrorKind::LockInTheWay, 0}, "，文件夹out中的.tolvane.lock不是普通文件，请将其移走后重试。"},
        {{ErrorKind::Write, ENOSPC}, "，磁盘空间不足，请清理磁盘后重试！"},
        {{ErrorKind::Write, ENAMETOOLONG}, "，文件名过长，请缩短加密后数据文件名！"},
        {{ErrorKind::Write, EACCES}, "，请检查目录是否存在及是否有写入权限！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkToUtf8(WriteFailureText(GBK("加密文件"), "out/pay.DAT", c.cause)),
            std::string("加密文件写入失败：out/pay.DAT") + c.tail);
    // Only the folder's matters have words of their own for every output.
    EXPECT_TRUE(FolderProblemText(GBK("错误清单"), "out/e.csv", {ErrorKind::Write, EACCES}).empty());
    EXPECT_EQ(GbkToUtf8(FolderProblemText(GBK("错误清单"), "e.csv", {ErrorKind::FolderBusy, 0})),
        "错误清单写入失败：e.csv，文件夹.中另有程序正在写入，请稍后重试。");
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
