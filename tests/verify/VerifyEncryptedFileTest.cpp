#include "verify/VerifyEncryptedFile.h"

#include <gtest/gtest.h>

#include <string>

#include "app/KeyText.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "crypto/BlockDigest.h"
#include "crypto/TextCipher.h"
#include "output/EncryptPayroll.h"
#include "payroll/RunValidation.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

const Text kUnit = "110060001";

class VerifyTest : public ::testing::Test {
protected:
    // Encrypts the records as the encrypt button does and returns the file's path.
    std::string Written(const std::vector<test::Record>& records,
        const LocalClock& clock = test::ClockAt(2025, 3, 7, 14, 5, 7, 42))
    {
        const EncryptOutcome outcome =
            EncryptPayroll(test::PassedPayroll(records, kUnit, folder.Path().string(), "pay.DAT"), "", clock);
        EXPECT_TRUE(outcome.written);
        return outcome.datPath;
    }

    // A file of any header and body text, laid out as the writer lays it out.
    std::string Crafted(const Text& header, const Text& body)
    {
        TextCipher cipher;
        cipher.SetKey(FixedKeyText());
        const std::string e1 = *cipher.Encrypt(header);
        cipher.SetKey(header);
        const std::string e2 = *cipher.Encrypt(body);
        const Digest d1 = ComputeDigest(e1);
        const Digest d2 = ComputeDigest(e2);
        std::string bytes(1, static_cast<char>(e1.size()));
        bytes.append(d1.begin(), d1.end());
        bytes += e1;
        bytes.append(d2.begin(), d2.end());
        bytes += e2;
        const std::string path = folder.File("crafted.DAT");
        WriteAll(path, bytes);
        return path;
    }

    TempFolder folder;
};

// Without the cipher's library no file verifies, and the reason is told in
// place of a plain "验证失败"; the first decipherment would have ended the
// program. With the library back, the same file verifies.
TEST_F(VerifyTest, AMissingCryptoLibraryFailsEveryReadingAndSaysWhy)
{
    const std::string path = Written({{"6222020200112233", GBK("张三"), "1500.50", 150050}});
    EXPECT_EQ(VerificationUnavailableText(), "");
    HideOnDemandLibrariesForTest("libcrypto");
    const bool verified = VerifyEncryptedFile(path, kUnit, "04207");
    const bool read = ReadEncryptedFile(path, kUnit, "04207").has_value();
    const Text unavailable = VerificationUnavailableText();
    HideOnDemandLibrariesForTest("");
    EXPECT_FALSE(verified);
    EXPECT_FALSE(read);
    EXPECT_EQ(GbkToUtf8(unavailable), "加密组件未安装或者非正常安装，请重新安装后重试！");
    EXPECT_TRUE(VerifyEncryptedFile(path, kUnit, "04207"));
}

TEST_F(VerifyTest, WrittenFileVerifiesOnlyWithBothValuesExactlyAsShown)
{
    const std::string path = Written({
        {"1234567890", GBK("张三"), "1500.50", 150050},          // shortest account
        {"12345678901234567890123456", GBK("李四"), "0.05", 5},  // longest account
        {"6222020200112233", GBK("王五"), "50000.00", 5000000},
    });
    EXPECT_TRUE(VerifyEncryptedFile(path, kUnit, "04207"));
    const std::string bytes = folder.Read(std::filesystem::path(path).filename().string());
    EXPECT_TRUE(VerifyEncryptedFile(ByteInput::InMemory(bytes), kUnit, "04207"))
        << "the same bytes in memory";

    struct Case {
        const char* unit;
        const char* code;
    } const wrong[] = {
        {"110060002", "04207"},
        {"110060001", "04208"},
        {" 110060001", "04207"},
        {"110060001 ", "04207"},
        {"110060001", " 04207"},
        {"110060001", "04207 "},
        {"", ""},
        {"110060001", "4207"},
    };
    for (const Case& c : wrong)
        EXPECT_FALSE(VerifyEncryptedFile(path, c.unit, c.code)) << "[" << c.unit << "] [" << c.code << "]";
}

TEST_F(VerifyTest, AnyFlippedByteOrTruncationFails)
{
    const std::string path = Written({{"6222020200112233", GBK("张三"), "1500.50", 150050}});
    const std::string bytes = ReadAll(path);
    ASSERT_TRUE(VerifyEncryptedFile(path, kUnit, "04207"));
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        WriteAll(path, damaged);
        EXPECT_FALSE(VerifyEncryptedFile(path, kUnit, "04207")) << "byte " << i;
    }
    for (size_t size = 0; size < bytes.size(); ++size) {
        WriteAll(path, bytes.substr(0, size));
        EXPECT_FALSE(VerifyEncryptedFile(path, kUnit, "04207")) << "cut to " << size;
    }
    WriteAll(path, bytes + "x");
    EXPECT_FALSE(VerifyEncryptedFile(path, kUnit, "04207"));
}

TEST_F(VerifyTest, UnreadableFileFails)
{
    EXPECT_FALSE(VerifyEncryptedFile(folder.File("missing.DAT"), kUnit, "04207"));
    EXPECT_FALSE(VerifyEncryptedFile(folder.Path().string(), kUnit, "04207"));
    EXPECT_FALSE(VerifyEncryptedFile("", kUnit, "04207"));
}

Text Header(int count, int64_t cents, size_t bodyLength, const char* code = "04207")
{
    return kUnit + "|" + std::to_string(count) + "|" + std::to_string(cents) + "|07032025|" +
        std::to_string(bodyLength) + "|" + code;
}

TEST_F(VerifyTest, BodiesOfEveryDelimiterAndRecordRule)
{
    const Text line = "6222020200112233|Li|1500.50";  // 150050 fen
    struct Case {
        const char* what;
        Text body;
        int count;
        int64_t cents;
        bool verified;
    } const cases[] = {
        {"bar", line + "\r\n6222020200112234|Wu|20\r\n", 2, 152050, true},
        {"tilde hash", "6222020200112233~#Li~#1500.50\n6222020200112234~#Wu~#20", 2, 152050, true},
        {"hash", "6222020200112233#Li#1500.50\n6222020200112234#Wu#20\n", 2, 152050, true},
        {"tilde bar, 26-byte account", "12345678901234567890123456~|Li~|1\r\n", 1, 100, true},
        {"fourth field", line + "|remark", 1, 150050, true},
        {"later line with another delimiter", line + "\n6222020200112234~#Wu~#20", 2, 152050, false},
        {"first line fits no delimiter", "6222020200112233,Li,1500.50", 1, 150050, false},
        {"two fields", "6222020200112233|1500.50", 1, 150050, false},
        {"account of 9 bytes", "123456789|Li|1", 1, 100, false},
        {"account of 10 bytes", " 1234567890 |Li|1", 1, 100, true},
        {"account of 26 bytes", "12345678901234567890123456|Li|1", 1, 100, true},
        {"account of 27 bytes", "123456789012345678901234567|Li|1", 1, 100, false},
        {"empty line ends the records", line + "\n\n6222020200112234|Wu|20", 1, 150050, true},
        {"lines after an empty line are not counted", line + "\n\n6222020200112234|Wu|20", 2, 152050, false},
        {"empty first line", "\n" + line, 0, 0, true},
        {"zero byte starts a line", line + "\n" + Text(1, '\0') + "x|y|z", 1, 150050, true},
        {"count differs", line, 2, 150050, false},
        {"total differs", line, 1, 150051, false},
        {"12", "6222020200112233|Li|12", 1, 1200, true},
        {"12.5", "6222020200112233|Li|12.5", 1, 1250, true},
        {"12.05", "6222020200112233|Li|12.05", 1, 1205, true},
        {"12.50", "6222020200112233|Li|12.50", 1, 1250, true},
        {"12.345", "6222020200112233|Li|12.345", 1, 1200, false},
        {"50000.00", "6222020200112233|Li|50000.00", 1, 5000000, true},
        {"50000.01", "6222020200112233|Li|50000.01", 1, 5000001, false},
        {"-3", "6222020200112233|Li|-3", 1, -300, false},
        {"0", "6222020200112233|Li|0", 1, 0, true},
        {"integer part beyond 64 bits", "6222020200112233|Li|99999999999999999999", 1, 0, false},
        {"integer part wrapping 32 bits", "6222020200112233|Li|42949673", 1, 4, false},
    };
    for (const Case& c : cases) {
        const std::string path = Crafted(Header(c.count, c.cents, c.body.size()), c.body);
        EXPECT_EQ(VerifyEncryptedFile(path, kUnit, "04207"), c.verified) << c.what;
    }
}

TEST_F(VerifyTest, HeaderFieldsThatDoNotFitFail)
{
    const Text body = "6222020200112233|Li|1500.50\r\n";
    struct Case {
        const char* what;
        Text header;
        bool verified;
    } const cases[] = {
        {"cut to the record text", Header(1, 150050, body.size() - 1), true},
        {"five fields", kUnit + "|1|150050|07032025|29", false},
        {"length beyond the body", Header(1, 150050, 64), false},
        {"negative length", kUnit + "|1|150050|07032025|-1|04207", false},
        {"length without digits", kUnit + "|1|150050|07032025|x|04207", false},
        {"code differs", Header(1, 150050, body.size(), "04208"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyEncryptedFile(Crafted(c.header, body), kUnit, "04207"), c.verified) << c.what;

    // The code is checked even when the body holds no record line.
    EXPECT_TRUE(VerifyEncryptedFile(Crafted(Header(0, 0, 0), "\n"), kUnit, "04207"));
    EXPECT_FALSE(VerifyEncryptedFile(Crafted(Header(0, 0, 0), "\n"), kUnit, "99999"));
}

TEST_F(VerifyTest, ReadBackGivesTheHeaderAndExactlyTheRecordsOfTheSource)
{
    // Through the real validation, so the records are those a clerk's source gives.
    const std::string source = folder.Write("source.txt",
        GBK("6222020200112233~| 张 三 ~|1500.5\r\n\r\n"
            "12345678901234567890123456~|李四~|0.05\n"
            "6222020200112233~|王五~|50000.00\n"
            "1234567890~|赵六~|12"));
    ValidationState check;
    check.m_srcPath = source;
    check.m_unitNo = kUnit;
    check.m_outPath = folder.File("pay.DAT");
    RunValidation(check, ExcelSetting {}, {});
    ASSERT_TRUE(check.m_passed) << GbkToUtf8(check.m_messageText);
    const EncryptOutcome outcome = EncryptPayroll(check, "", test::ClockAt(2025, 3, 7, 14, 5, 7, 42));
    ASSERT_TRUE(outcome.written);

    const auto payroll = ReadEncryptedFile(outcome.datPath, kUnit, "04207");
    ASSERT_TRUE(payroll.has_value());
    EXPECT_EQ(payroll->header.unitNumber, kUnit);
    EXPECT_EQ(payroll->header.recordCount, 4);
    EXPECT_EQ(payroll->header.totalCents, 150050 + 5 + 5000000 + 1200);
    EXPECT_EQ(payroll->header.date, "07032025");
    EXPECT_EQ(payroll->header.code, "04207");
    const PayrollRecords expected = {
        {1, "6222020200112233", GBK("张 三"), "1500.5", 150050},
        {2, "12345678901234567890123456", GBK("李四"), "0.05", 5},
        {3, "6222020200112233", GBK("王五"), "50000.00", 5000000},
        {4, "1234567890", GBK("赵六"), "12", 1200},
    };
    EXPECT_EQ(payroll->records, expected);
    EXPECT_EQ(payroll->records, SourceRecords(check));

    EXPECT_FALSE(ReadEncryptedFile(outcome.datPath, kUnit, "04208").has_value());
    EXPECT_FALSE(ReadEncryptedFile(outcome.datPath, "110060002", "04207").has_value());
}

TEST_F(VerifyTest, ReadBackOfOtherDelimitersTrimsAccountsAndAmounts)
{
    const Text body = " 6222020200112233 ~# Li ~# 1500.50 ~#note\n1234567890~#Wang~#7\n";
    const auto payroll = ReadEncryptedFile(Crafted(Header(2, 150750, body.size()), body), kUnit, "04207");
    ASSERT_TRUE(payroll.has_value());
    const PayrollRecords expected = {
        {1, "6222020200112233", "Li", "1500.50", 150050},
        {2, "1234567890", "Wang", "7", 700},
    };
    EXPECT_EQ(payroll->records, expected);
}

}  // namespace
}  // namespace tolvane
