#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "PayrollTestSupport.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::Shown;
using test::TempFolder;
using test::ValidateText;

const char* const kAccount = "6228480012345678";
const char* const kAmount = "1500";

struct RecordCase {
    const char* account;  // UTF-8 here, GBK in the file
    const char* name;
    const char* amount;
    const char* errors;      // the record's messages, UTF-8; empty when it passes
    int64_t cents;           // what it adds to the total
    const char* recordLine;  // the normalized record, when it matters
};

class RecordRules : public ::testing::TestWithParam<RecordCase> { };

TEST_P(RecordRules, ReportEachProblemAndAddTheAmount)
{
    const RecordCase& c = GetParam();
    const Text line = Utf8ToGbk(c.account) + "~|" + Utf8ToGbk(c.name) + "~|" + Utf8ToGbk(c.amount);
    const ValidationState state = ValidateText(line + "\n");

    const Text errors = Utf8ToGbk(c.errors);
    const Text expected = errors.empty() ? Text() : "[1" + GBK("行][") + line + "]:\r\n" + errors;
    EXPECT_EQ(Shown(state.m_errorText), Shown(expected + (c.cents == 0 ? GBK("总金额为0") : Text())));
    EXPECT_EQ(state.m_totalCents, c.cents);
    EXPECT_EQ(state.m_passed, errors.empty() ? 1 : 0);
    if (c.recordLine) {
        EXPECT_EQ(Shown(state.m_recordText), std::string(c.recordLine) + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Account, RecordRules,
    ::testing::Values(RecordCase {"123456789", "张三", kAmount, "\t账号长度错误!\r\n", 150000, nullptr},
        RecordCase {"1234567890", "张三", kAmount, "", 150000, nullptr},
        RecordCase {"12345678901234567890123456", "张三", kAmount, "", 150000, nullptr},
        RecordCase {"123456789012345678901234567", "张三", kAmount, "\t账号长度错误!\r\n", 150000, nullptr},
        RecordCase {" 6228 4800 1234 5678\t", "张三", kAmount, "", 150000, "6228480012345678~|张三~|1500"},
        RecordCase {"62284800\t12345678", "张三", kAmount, "\t账号非数字\r\n", 150000, nullptr},
        RecordCase {"6228480012.345678", "张三", kAmount, "", 150000, nullptr},
        RecordCase {"62284800123456AB", "张三", kAmount, "\t账号非数字\r\n", 150000, nullptr},
        RecordCase {"ABC", "张三", kAmount, "\t账号长度错误!\r\n\t账号非数字\r\n", 150000, nullptr}));

// A name has no upper bound: only the line it is on has one.
const std::string kLongName(201, 'n');
const std::string kLongestName(60'000, 'n');

INSTANTIATE_TEST_SUITE_P(Name, RecordRules,
    ::testing::Values(RecordCase {kAccount, "李", kAmount, "", 150000, nullptr},
        RecordCase {kAccount, kLongName.c_str(), kAmount, "", 150000, nullptr},
        RecordCase {kAccount, kLongestName.c_str(), kAmount, "", 150000, nullptr},
        RecordCase {kAccount, " a ", kAmount, "\t姓名长度错误\r\n", 150000, "6228480012345678~|a~|1500"},
        RecordCase {kAccount, "", kAmount, "\t姓名长度错误\r\n", 150000, nullptr}));

INSTANTIATE_TEST_SUITE_P(Amount, RecordRules,
    ::testing::Values(RecordCase {kAccount, "张三", "1500.5", "", 150050, nullptr},
        RecordCase {kAccount, "张三", "1500.05", "", 150005, nullptr},
        RecordCase {kAccount, "张三", " .5 ", "", 50, "6228480012345678~|张三~|.5"},
        RecordCase {kAccount, "张三", "12.", "", 1200, nullptr},
        // Cut at its points as a split that drops only a last empty piece cuts it.
        RecordCase {kAccount, "张三", "12..", "", 1200, nullptr},
        RecordCase {kAccount, "张三", "..5", "\t金额非数字[..5]\r\n\t工资金额错误!\r\n", 0, nullptr},
        RecordCase {kAccount, "张三", ".", "\t工资金额错误!\r\n", 0, nullptr},
        RecordCase {kAccount, "张三", "12.345", "\t金额[12.345]小数超长!\r\n", 1200, nullptr},
        RecordCase {kAccount, "张三", "1.2.3", "\t金额非数字[1.2.3]\r\n", 100, nullptr},
        RecordCase {kAccount, "张三", "1,500", "\t金额非数字[1,500]\r\n", 100, nullptr},
        RecordCase {kAccount, "张三", "+5", "\t金额非数字[+5]\r\n", 500, nullptr},
        RecordCase {kAccount, "张三", "-5", "\t金额非数字[-5]\r\n\t工资金额错误!\r\n", -500, nullptr},
        RecordCase {kAccount, "张三", "50000.00", "", 5000000, nullptr},
        RecordCase {kAccount, "张三", "50000.01", "\t工资金额错误!\r\n", 5000001, nullptr},
        RecordCase {kAccount, "张三", "0.00", "\t工资金额错误!\r\n", 0, nullptr},
        RecordCase {kAccount, "张三", "30000000", "\t工资金额错误!\r\n", 3000000000, nullptr},
        RecordCase {kAccount, "张三", " ", "\t工资金额错误!\r\n", 0, "6228480012345678~|张三~|"},
        RecordCase {kAccount, "张三", "12345678901234567890.5", "\t工资金额错误!\r\n",
            std::numeric_limits<int64_t>::max(), nullptr},
        RecordCase {kAccount, "张三", "92233720368547758.07", "\t工资金额错误!\r\n",
            std::numeric_limits<int64_t>::max(), nullptr}));

Text Record(int i, const Text& amount = "1")
{
    return "62284800" + std::to_string(10000000 + i) + "~|" + GBK("张三") + "~|" + amount + "\n";
}

TEST(Records, DuplicateAccountWarnsFromTheSecondOccurrenceAndStillPasses)
{
    const Text dup = "6228480099999999~|" + GBK("李四") + "~|1";
    const ValidationState state =
        ValidateText(Record(1) + dup + "\n" + Record(3) + Record(4) + dup + "~|second\n");
    EXPECT_TRUE(state.m_passed);
    EXPECT_EQ(state.m_warningText, GBK("\t账号[6228480099999999]重复!\r\n"));
    EXPECT_EQ(state.m_messageText, GBK("验证通过！\r\n警告信息：\r\n") + state.m_warningText);
    EXPECT_EQ(state.m_accountIndex.LatestLine("6228480099999999").value_or("-"), dup + "~|second");
    EXPECT_EQ(state.m_recordCount, 5);
    EXPECT_EQ(state.m_totalText, "5.00");
}

TEST(Records, AtMost3000RecordsPass)
{
    Text source;
    for (int i = 0; i < 3000; ++i)
        source += Record(i);
    const ValidationState limit = ValidateText(source);
    EXPECT_TRUE(limit.m_passed);
    EXPECT_EQ(limit.m_recordCount, 3000);
    EXPECT_EQ(limit.m_totalText, "3000.00");

    const ValidationState over = ValidateText(source + Record(3000));
    EXPECT_FALSE(over.m_passed);
    EXPECT_EQ(over.m_errorText, GBK("总笔数超过3000笔"));
    EXPECT_EQ(over.m_recordCount, 0);
    EXPECT_EQ(over.m_totalText, "Error");
    EXPECT_EQ(over.m_messageText, GBK("验证失败！\r\n错误信息：\r\n总笔数超过3000笔"));
}

TEST(Records, TotalsSaturateInsteadOfWrapping)
{
    const Text huge = "99999999999999999";  // fen beyond half of int64 each
    const ValidationState state = ValidateText(Record(1, huge) + Record(2, huge) + Record(3, huge));
    EXPECT_EQ(state.m_totalCents, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(state.m_passed);
}

TEST(Records, OwnBankPrefixesCountAccountsByTheirStart)
{
    const Text source = Record(1) + "9559480012345678~|" + GBK("李四") + "~|1\n";
    struct {
        TextList prefixes;
        int own;
        int other;
    } const cases[] = {
        {{}, 0, 2}, {{"6228"}, 1, 1}, {{"9559", "6228"}, 2, 0}, {{"1234", ""}, 2, 0},
        {{"62284800100000011"}, 0, 2},  // longer than the account
    };
    for (const auto& c : cases) {
        const ValidationState state = ValidateText(source, c.prefixes);
        EXPECT_EQ(state.m_ownBankCount, c.own) << c.prefixes.size();
        EXPECT_EQ(state.m_otherBankCount, c.other) << c.prefixes.size();
    }
}

TEST(Summary, YuanTextHasTwoDecimals)
{
    struct {
        int64_t cents;
        const char* text;
    } const cases[] = {
        {100, "1.00"},
        {7, "0.07"},
        {123456, "1234.56"},
        {10, "0.10"},
        {-5, "-0.05"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatYuan(c.cents), c.text);
    EXPECT_EQ(ValidateText(Record(1, "0.07")).m_totalText, "0.07");
}

TEST(Summary, ResultsOfAnEarlierRunAreReset)
{
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write("pay.txt", Record(1));
    state.m_recordText = "old";
    state.m_messageText = "old";
    state.m_totalCents = 99;
    RunValidation(state, ExcelSetting {}, {});
    EXPECT_EQ(state.m_totalCents, 100);
    EXPECT_EQ(state.m_messageText, GBK("验证通过！\r\n"));
    EXPECT_EQ(state.m_recordText, "6228480010000001~|" + GBK("张三") + "~|1\r\n");
}

}  // namespace
}  // namespace tolvane
