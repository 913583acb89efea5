#include <gtest/gtest.h>

#include <string>

#include "base/ondemand/OnDemandLibrary.h"
#include "output/EncryptPayroll.h"
#include "payroll/RunValidation.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "verify/compare/ChangeThreshold.h"
#include "verify/compare/PayrollComparison.h"
#include "verify/compare/RunRecords.h"

namespace tolvane {
namespace {

const Text kUnit = "110060001";

// Last month and this month: one account unchanged, one renamed, one paid far
// more, one name moved to a new account and one newcomer.
const char* const kLastMonth = "6222020200000001~|张三~|1000.00\r\n"
                               "6222020200000002~|李四~|2000.00\r\n"
                               "6222020200000003~|王五~|3000.00\r\n"
                               "6222020200000004~|赵六~|1000.00\r\n";
const char* const kThisMonth = "6222020200000001~|张三~|1000.00\r\n"
                               "6222020200000002~|李思~|2000.00\r\n"
                               "6222020200000003~|王五~|5000.00\r\n"
                               "6222020299999999~|赵六~|1000.00\r\n"
                               "6222020200000005~|钱七~|800.00\r\n";

class ComparisonFiles : public ::testing::Test {
protected:
    // The payroll as a source, or encrypted from that source with code 04207.
    std::string Payroll(const std::string& name, const char* records, bool encrypted)
    {
        const std::string source = folder.Write(name + "-source.txt", Utf8ToGbk(records));
        if (!encrypted)
            return source;
        ValidationState check;
        check.m_srcPath = source;
        check.m_unitNo = kUnit;
        check.m_outPath = folder.File(name + ".DAT");
        RunValidation(check, ExcelSetting {}, {});
        EXPECT_TRUE(check.m_passed);
        EXPECT_TRUE(EncryptPayroll(check, "", test::ClockAt(2025, 3, 7, 14, 5, 7, 42)).written);
        return check.m_outPath;
    }

    PayrollRecords Records(const std::string& path)
    {
        const RunReading reading = ReadRunRecords(path, kUnit, "04207", ExcelSetting {});
        EXPECT_EQ(reading.failure, RunFailure::None) << GbkToUtf8(reading.message);
        EXPECT_TRUE(reading.passed);
        return reading.records;
    }

    static std::string Accounts(const PayrollRecords& records)
    {
        std::string listed;
        for (const PayrollRecord& record : records)
            listed += (listed.empty() ? "" : ",") + record.account.substr(12);
        return listed;
    }
    static std::string Accounts(const std::vector<AccountChange>& changes)
    {
        std::string listed;
        for (const AccountChange& change : changes)
            listed += (listed.empty() ? "" : ",") + change.account.substr(12);
        return listed;
    }

    test::TempFolder folder;
};

TEST_F(ComparisonFiles, SameFindingsFromSourcesAndEncryptedFilesInBothDirections)
{
    struct Direction {
        const char* what;
        bool forward;
        const char* added;
        const char* gone;
        const char* diverted;  // name: accounts before > accounts now
    } const directions[] = {
        {"last month to this", true, "9999,0005", "0004", "赵六:0004>9999"},
        {"this month back to last", false, "0004", "9999,0005", "赵六:9999>0004"},
    };
    for (bool lastEncrypted : {false, true}) {
        for (bool thisEncrypted : {false, true}) {
            const PayrollRecords last = Records(Payroll("last", kLastMonth, lastEncrypted));
            const PayrollRecords now = Records(Payroll("this", kThisMonth, thisEncrypted));
            for (const Direction& d : directions) {
                SCOPED_TRACE(std::string(d.what) + (lastEncrypted ? ", last encrypted" : ", last a source") +
                    (thisEncrypted ? ", this encrypted" : ", this a source"));
                const PayrollComparison result =
                    d.forward ? ComparePayrolls(last, now) : ComparePayrolls(now, last);
                EXPECT_EQ(Accounts(result.added), d.added);
                EXPECT_EQ(Accounts(result.gone), d.gone);
                ASSERT_EQ(result.diverted.size(), 1u);
                const Diversion& diversion = result.diverted[0];
                EXPECT_EQ(GbkToUtf8(diversion.name) + ":" + Accounts(diversion.previous) + ">" +
                        Accounts(diversion.current),
                    d.diverted);
                EXPECT_EQ(Accounts(result.renamed), "0002");
                // 3000 -> 5000 is up two thirds, 5000 -> 3000 down two fifths: both beyond 30%.
                EXPECT_EQ(Accounts(result.amountChanged), "0003");
                EXPECT_EQ(result.difference.count, d.forward ? 1 : -1);
                EXPECT_EQ(result.difference.cents, d.forward ? 280000 : -280000);
            }
        }
    }
}

TEST_F(ComparisonFiles, RunsThatCannotBeRead)
{
    const std::string encrypted = Payroll("last", kLastMonth, true);
    struct Case {
        const char* what;
        std::string path;
        Text code;
        RunFailure failure;
    } const cases[] = {
        {"no such file", folder.File("missing.txt"), "", RunFailure::Unreadable},
        {"a folder", folder.Path().string(), "", RunFailure::Unreadable},
        {"wrong code", encrypted, "04208", RunFailure::NotVerified},
        {"no code", encrypted, "", RunFailure::NotVerified},
        {"a workbook that is none", folder.Write("book.xlsx", "not a zip"), "", RunFailure::Workbook},
    };
    for (const Case& c : cases) {
        const RunReading reading = ReadRunRecords(c.path, kUnit, c.code, ExcelSetting {});
        EXPECT_EQ(reading.failure, c.failure) << c.what;
        EXPECT_TRUE(reading.records.empty()) << c.what;
        EXPECT_FALSE(reading.message.empty()) << c.what;
        // Only a code that did not fit is worth asking for again.
        EXPECT_EQ(MayRetryWithAnotherCode(reading), c.failure == RunFailure::NotVerified) << c.what;
    }
    // The path has a line of its own, never read as the code asked for.
    EXPECT_EQ(GbkToUtf8(ReadRunRecords(encrypted, kUnit, "04208", ExcelSetting {}).message),
        "加密文件验证失败，请核对代发业务单位编号及验证码。\r\n文件：" + encrypted);

    // A source that fails its check is read all the same, and says so.
    const RunReading failing = ReadRunRecords(
        folder.Write("bad.txt", Utf8ToGbk("6222020200000001~|张三~|-3\r\n")), kUnit, "", ExcelSetting {});
    EXPECT_EQ(failing.failure, RunFailure::None);
    EXPECT_FALSE(failing.passed);
    ASSERT_EQ(failing.records.size(), 1u);
    EXPECT_EQ(failing.records[0].amount, "-3");
}

// An encrypted run that cannot be deciphered here says so rather than asking
// for the unit number and code again; a source run needs no cipher.
TEST_F(ComparisonFiles, AMissingCryptoLibraryStopsOnlyTheEncryptedRun)
{
    const std::string encrypted = Payroll("last", kLastMonth, true);
    const std::string source = Payroll("this", kThisMonth, false);
    HideOnDemandLibrariesForTest("libcrypto");
    const RunReading last = ReadRunRecords(encrypted, kUnit, "04207", ExcelSetting {});
    const RunReading current = ReadRunRecords(source, kUnit, "", ExcelSetting {});
    const bool retried = MayRetryWithAnotherCode(last);
    HideOnDemandLibrariesForTest("");
    EXPECT_EQ(last.failure, RunFailure::NotVerified);
    EXPECT_EQ(GbkToUtf8(last.message), "加密组件未安装或者非正常安装，请重新安装后重试！");
    EXPECT_FALSE(retried);  // no code opens it here
    EXPECT_EQ(current.failure, RunFailure::None);
    EXPECT_EQ(current.records.size(), 5u);
}

// A source past the record limit is compared on the records it keeps, and says so.
TEST_F(ComparisonFiles, ARunPastTheRecordLimitIsComparedOnItsFirstRecords)
{
    std::string records;
    for (int i = 0; i < kMaxRecords + 2; ++i)
        records += std::to_string(6222020200000000 + i) + "~|张三~|1.00\r\n";
    const RunReading large =
        ReadRunRecords(Payroll("large", records.c_str(), false), kUnit, "", ExcelSetting {});
    EXPECT_EQ(large.failure, RunFailure::None);
    EXPECT_FALSE(large.passed);
    EXPECT_EQ(large.records.size(), size_t(kMaxRecords));
    EXPECT_EQ(large.recordsRead, uint64_t(kMaxRecords) + 2);
    EXPECT_TRUE(large.Cut());

    const RunReading small =
        ReadRunRecords(Payroll("last", kLastMonth, true), kUnit, "04207", ExcelSetting {});
    EXPECT_EQ(small.recordsRead, 4u);
    EXPECT_FALSE(small.Cut());
    EXPECT_EQ(GbkToUtf8(CutRunsText(small, small)), "");
    EXPECT_EQ(GbkToUtf8(CutRunsText(small, large)), "本期文件共3002笔，只比较了前3000笔。\r\n");
    EXPECT_EQ(GbkToUtf8(CutRunsText(large, large)),
        "上期文件共3002笔，只比较了前3000笔。\r\n本期文件共3002笔，只比较了前3000笔。\r\n");

    // The check screen's own run reads the same as the file.
    ValidationState check;
    check.m_srcPath = folder.File("large-source.txt");
    RunValidation(check, ExcelSetting {}, {});
    const RunReading shown = RunReadingOf(check);
    EXPECT_EQ(shown.recordsRead, large.recordsRead);
    EXPECT_EQ(shown.records, large.records);
}

TEST(EncryptedFileName, IsTheExtensionDatInAnyCase)
{
    struct Case {
        const char* path;
        bool encrypted;
    } const cases[] = {
        {"I00001100ZIRA.DAT", true},
        {"out/pay.dat", true},
        {"pay.Dat", true},
        {"pay.txt", false},
        {"pay.xlsx", false},
        {"DAT", false},
        {".DAT", false},
        {"out.DAT/pay.txt", false},
        {"payDAT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEncryptedFileName(c.path), c.encrypted) << c.path;
}

// The threshold the clerk set comes back next time; anything else is the default.
TEST(ChangeThreshold, KeepsTheClerksPercentAndFallsBackOnAnythingElse)
{
    test::TempFolder folder;
    const std::string path = folder.File(ChangeThresholdFileName());
    EXPECT_EQ(ReadChangePercent(path), kDefaultChangePercent);  // none yet

    struct Case {
        int written;
        int read;
    } const cases[] = {{15, 15}, {kMinChangePercent, kMinChangePercent}, {100, 100}, {0, kMinChangePercent},
        {250, kMaxChangePercent}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteChangePercent(path, c.written));
        EXPECT_EQ(ReadChangePercent(path), c.read) << c.written;
    }

    for (const char* damaged :
        {"changepercent=abc\n", "changepercent=0\n", "changepercent=20x", "other=20\n", ""}) {
        folder.Write(ChangeThresholdFileName(), damaged);
        EXPECT_EQ(ReadChangePercent(path), kDefaultChangePercent) << damaged;
    }
    folder.Write(ChangeThresholdFileName(), "changepercent=45\r\n");
    EXPECT_EQ(ReadChangePercent(path), 45);
}

}  // namespace
}  // namespace tolvane
