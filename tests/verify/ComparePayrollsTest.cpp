#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/GbkConvert.h"
#include "verify/compare/PayrollComparison.h"

namespace tolvane {
namespace {

// Records from "account name yuan" triples; names are written in UTF-8 here.
PayrollRecords Records(std::initializer_list<std::tuple<const char*, const char*, int64_t>> rows)
{
    PayrollRecords records;
    for (const auto& [account, name, yuan] : rows)
        records.push_back({static_cast<int64_t>(records.size()) + 1, account, Utf8ToGbk(name),
            std::to_string(yuan), yuan * 100});
    return records;
}

std::string Accounts(const PayrollRecords& records)
{
    std::string listed;
    for (const PayrollRecord& record : records)
        listed += (listed.empty() ? "" : ",") + record.account;
    return listed;
}

std::string Accounts(const std::vector<AccountChange>& changes)
{
    std::string listed;
    for (const AccountChange& change : changes)
        listed += (listed.empty() ? "" : ",") + change.account;
    return listed;
}

std::string Names(const std::vector<Diversion>& diversions)
{
    std::string listed;
    for (const Diversion& diversion : diversions)
        listed += (listed.empty() ? "" : ",") + GbkToUtf8(diversion.name) + ":" +
            Accounts(diversion.previous) + ">" + Accounts(diversion.current);
    return listed;
}

TEST(ComparePayrolls, FindsEachKindOfChangeByAccount)
{
    struct Case {
        const char* what;
        PayrollRecords previous;
        PayrollRecords current;
        int percent;
        const char* diverted;
        const char* added;
        const char* gone;
        const char* renamed;
        const char* amountChanged;
    } const cases[] = {
        {"unchanged, in another order", Records({{"A", "张三", 1000}, {"B", "李四", 20}}),
            Records({{"B", "李四", 20}, {"A", "张三", 1000}}), 30, "", "", "", "", ""},
        {"new account", Records({{"A", "张三", 1000}}), Records({{"A", "张三", 1000}, {"B", "李四", 20}}), 30,
            "", "B", "", "", ""},
        {"account no longer paid", Records({{"A", "张三", 1000}, {"B", "李四", 20}}),
            Records({{"A", "张三", 1000}}), 30, "", "", "B", "", ""},
        {"renamed", Records({{"A", "张三", 1000}}), Records({{"A", "张叁", 1000}}), 30, "", "", "", "A", ""},
        {"names compared trimmed", Records({{"A", " 张三\t", 1000}}), Records({{"A", "张三", 1000}}), 30, "",
            "", "", "", ""},
        {"a name now paid to another account", Records({{"A", "张三", 1000}, {"B", "李四", 20}}),
            Records({{"C", "张三", 1000}, {"B", "李四", 20}}), 30, "张三:A>C", "C", "A", "", ""},
        {"a second payment of a name to a new account", Records({{"A", "张三", 1000}}),
            Records({{"A", "张三", 1000}, {"C", "张三", 1000}}), 30, "张三:A>A,C", "C", "", "", ""},
        {"accounts trading names", Records({{"A", "张三", 1000}, {"B", "李四", 1000}}),
            Records({{"A", "李四", 1000}, {"B", "张三", 1000}}), 30, "李四:B>A,张三:A>B", "", "", "A,B", ""},
        {"up by exactly the percentage", Records({{"A", "张三", 1000}}), Records({{"A", "张三", 1300}}), 30,
            "", "", "", "", ""},
        {"up beyond the percentage", Records({{"A", "张三", 1000}}), Records({{"A", "张三", 1301}}), 30, "",
            "", "", "", "A"},
        {"down by exactly the percentage", Records({{"A", "张三", 1000}}), Records({{"A", "张三", 700}}), 30,
            "", "", "", "", ""},
        {"down beyond the percentage", Records({{"A", "张三", 1000}}), Records({{"A", "张三", 699}}), 30, "",
            "", "", "", "A"},
        {"exactly twice, under a wide percentage", Records({{"A", "张三", 1000}}),
            Records({{"A", "张三", 2000}}), 150, "", "", "", "", ""},
        {"more than twice, whatever the percentage", Records({{"A", "张三", 1000}}),
            Records({{"A", "张三", 2001}}), 150, "", "", "", "", "A"},
        {"renamed and changed", Records({{"A", "张三", 1000}}), Records({{"A", "王五", 5000}}), 30, "", "",
            "", "A", "A"},
        {"an account paid twice is compared by its sum", Records({{"A", "张三", 500}, {"A", "张三", 500}}),
            Records({{"A", "张三", 1000}}), 30, "", "", "", "", ""},
        {"two people of one name keep their accounts", Records({{"A", "张伟", 1000}, {"B", "张伟", 3000}}),
            Records({{"B", "张伟", 3000}, {"A", "张伟", 1000}}), 30, "", "", "", "", ""},
        {"one of two people of one name leaves", Records({{"A", "张伟", 1000}, {"B", "张伟", 3000}}),
            Records({{"A", "张伟", 1000}}), 30, "", "", "B", "", ""},
        {"one of two people of one name moves: shown with both",
            Records({{"A", "张伟", 1000}, {"B", "张伟", 3000}}),
            Records({{"A", "张伟", 1000}, {"D", "张伟", 3000}}), 30, "张伟:A,B>A,D", "D", "B", "", ""},
        {"a name moving to an account another name of two accounts had",
            Records({{"A", "张伟", 1000}, {"B", "张伟", 3000}, {"C", "李娜", 500}, {"D", "李娜", 700}}),
            Records({{"A", "张伟", 1000}, {"B", "张伟", 3000}, {"C", "李娜", 500}, {"A", "李娜", 100}}), 30,
            "李娜:C,D>C,A", "", "D", "A", ""},
        {"nothing before", Records({}), Records({{"A", "张三", 1000}}), 30, "", "A", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PayrollComparison result = ComparePayrolls(c.previous, c.current, c.percent);
        EXPECT_EQ(Names(result.diverted), c.diverted);
        EXPECT_EQ(Accounts(result.added), c.added);
        EXPECT_EQ(Accounts(result.gone), c.gone);
        EXPECT_EQ(Accounts(result.renamed), c.renamed);
        EXPECT_EQ(Accounts(result.amountChanged), c.amountChanged);
        const bool any = *c.diverted || *c.added || *c.gone || *c.renamed || *c.amountChanged;
        EXPECT_EQ(result.HasFindings(), any);
    }
}

TEST(ComparePayrolls, TotalsOfBothRunsAndTheirDifference)
{
    const PayrollComparison result =
        ComparePayrolls(Records({{"A", "张三", 1000}, {"B", "李四", 20}}), Records({{"A", "张三", 1000}}));
    EXPECT_EQ(result.previous.count, 2);
    EXPECT_EQ(result.previous.cents, 102000);
    EXPECT_EQ(result.current.count, 1);
    EXPECT_EQ(result.current.cents, 100000);
    EXPECT_EQ(result.difference.count, -1);
    EXPECT_EQ(result.difference.cents, -2000);

    // A source that failed its check may hold amounts far beyond any payroll.
    PayrollRecords huge = Records({{"A", "张三", 1}});
    huge[0].cents = INT64_MIN;
    const PayrollComparison extreme = ComparePayrolls(huge, Records({{"A", "张三", 1}}));
    EXPECT_EQ(extreme.difference.cents, INT64_MAX);
}

TEST(ComparisonReport, ListsTheTotalsThenEveryFindingDiversionsFirst)
{
    const PayrollRecords previous = Records({{"A", "张三", 1000}, {"B", "李四", 2000}, {"D", "赵六", 500}});
    const PayrollRecords current = Records({{"A", "张三", 1500}, {"B", "李思", 2000}, {"E", "赵六", 500}});
    const std::string report = GbkToUtf8(ComparisonReportText(ComparePayrolls(previous, current), 30));
    EXPECT_EQ(report,
        "上期：总笔数 3，总金额 3,500.00\r\n"
        "本期：总笔数 3，总金额 4,000.00\r\n"
        "差额：总笔数 0，总金额 +500.00\r\n"
        "！！户名改付其他账号，请逐笔核对：\r\n"
        "\t户名[赵六]上期账号[D]，本期账号[E]\r\n"
        "新增账号：\r\n"
        "\t账号[E]户名[赵六]金额[500.00]\r\n"
        "停发账号：\r\n"
        "\t账号[D]户名[赵六]金额[500.00]\r\n"
        "户名变更：\r\n"
        "\t账号[B]上期户名[李四]，本期户名[李思]\r\n"
        "金额变动超过30%或超过上期两倍：\r\n"
        "\t账号[A]户名[张三]上期金额[1,000.00]，本期金额[1,500.00]\r\n");

    EXPECT_EQ(GbkToUtf8(ComparisonReportText(ComparePayrolls(previous, previous))),
        "上期：总笔数 3，总金额 3,500.00\r\n"
        "本期：总笔数 3，总金额 3,500.00\r\n"
        "差额：总笔数 0，总金额 0.00\r\n"
        "与上期相比未发现变动。\r\n");
}

// Findings past the room for their texts are counted, not copied, and the
// report says how many of each kind it leaves out.
TEST(ComparePayrolls, FindingsPastTheirRoomAreCounted)
{
    const PayrollRecords previous = Records({{"A", "张三", 1000}, {"B", "李四", 2000}, {"D", "赵六", 500},
        {"F", "孙八", 100}, {"G", "周九", 100}});
    const PayrollRecords current =
        Records({{"A", "张三", 1500}, {"B", "李思", 2000}, {"E", "赵六", 500}, {"H", "吴十", 100}});
    struct Case {
        size_t listedBytes;
        const char* diverted;
        const char* added;
        const char* gone;
        UnlistedFindings unlisted;
    } const cases[] = {
        {kMaxListedComparisonBytes, "赵六:D>E", "E,H", "D,F,G", {}},
        // Room for the diversion alone (name 4 bytes, two records of 8): nothing after it.
        {20, "赵六:D>E", "", "", {0, 2, 3, 1, 1}},
        {0, "", "", "", {1, 2, 3, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listedBytes);
        const PayrollComparison result = ComparePayrolls(previous, current, 30, c.listedBytes);
        EXPECT_EQ(Names(result.diverted), c.diverted);
        EXPECT_EQ(Accounts(result.added), c.added);
        EXPECT_EQ(Accounts(result.gone), c.gone);
        EXPECT_EQ(result.unlisted.diverted, c.unlisted.diverted);
        EXPECT_EQ(result.unlisted.added, c.unlisted.added);
        EXPECT_EQ(result.unlisted.gone, c.unlisted.gone);
        EXPECT_EQ(result.unlisted.renamed, c.unlisted.renamed);
        EXPECT_EQ(result.unlisted.amountChanged, c.unlisted.amountChanged);
        EXPECT_TRUE(result.HasFindings());
        EXPECT_EQ(result.current.count, 4) << "totals count every record";
    }

    EXPECT_EQ(GbkToUtf8(ComparisonReportText(ComparePayrolls(previous, current, 30, 20), 30)),
        "上期：总笔数 5，总金额 3,700.00\r\n"
        "本期：总笔数 4，总金额 4,100.00\r\n"
        "差额：总笔数 -1，总金额 +400.00\r\n"
        "！！户名改付其他账号，请逐笔核对：\r\n"
        "\t户名[赵六]上期账号[D]，本期账号[E]\r\n"
        "新增账号：\r\n"
        "\t……另有2笔未列出\r\n"
        "停发账号：\r\n"
        "\t……另有3笔未列出\r\n"
        "户名变更：\r\n"
        "\t……另有1个账号未列出\r\n"
        "金额变动超过30%或超过上期两倍：\r\n"
        "\t……另有1个账号未列出\r\n");
    EXPECT_NE(GbkToUtf8(ComparisonReportText(ComparePayrolls(previous, current, 30, 0)))
                  .find("\t……另有1个户名未列出\r\n"),
        std::string::npos);

    // Two runs of long names that all change: what is listed stays within the room.
    PayrollRecords longBefore, longAfter;
    for (int i = 0; i < 200; ++i) {
        const Text name(60000, 'x');
        longBefore.push_back({i + 1, std::to_string(i), name + "a", "1", 100});
        longAfter.push_back({i + 1, std::to_string(i), name + "b", "3", 300});
    }
    const PayrollComparison bounded = ComparePayrolls(longBefore, longAfter);
    EXPECT_LE(ComparisonReportText(bounded).size(), kMaxListedComparisonBytes + 4096);
    EXPECT_EQ(bounded.renamed.size() + static_cast<size_t>(bounded.unlisted.renamed), 200u);
    EXPECT_GT(bounded.unlisted.amountChanged, 0);
}

TEST(ComparisonReport, SaysWhichRunFailedItsCheck)
{
    struct Case {
        bool previousPassed;
        bool currentPassed;
        const char* lines;
    } const cases[] = {
        {true, true, ""},
        {false, true, "上期文件未通过验证。\r\n"},
        {true, false, "本期文件未通过验证。\r\n"},
        {false, false, "上期文件未通过验证。\r\n本期文件未通过验证。\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkToUtf8(FailedRunsText(c.previousPassed, c.currentPassed)), c.lines);
}

}  // namespace
}  // namespace tolvane
