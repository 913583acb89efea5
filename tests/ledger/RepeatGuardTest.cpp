#include "ledger/RepeatGuard.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/GbkConvert.h"

namespace tolvane {
namespace {

constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 24 * 60 * 60;

// A run of unit 123461789 with `pairs` hashes 1..pairs under key "k".
LedgerRun EarlierRun(
    int64_t id, int64_t daysAgo, const char* sha, int64_t count, int64_t total, uint64_t pairs)
{
    LedgerRun run;
    run.id = id;
    run.timeUnix = kNow - daysAgo * kDay;
    run.timeLocal = "2027-01-03 16:32:05";
    run.unitNumber = "123461789";
    run.sourceSha256 = sha;
    run.recordCount = count;
    run.totalCents = total;
    run.datPath = "/out/I00001234ZIRA030120271632.DAT";
    run.pairs.keyId = "k";
    for (uint64_t i = 1; i <= pairs; ++i)
        run.pairs.hashes.push_back(i);
    return run;
}

TEST(RepeatGuardTest, EachRuleHoldsJustInsideItsLimitAndNotJustOutside)
{
    struct Case {
        const char* name;
        LedgerRun earlier;
        std::optional<RepeatRule> rule;
        int share;
    };
    // The planned run: content "a", 100 records, 5000 fen, pairs 1..100.
    const LedgerRun planned = EarlierRun(0, 0, "a", 100, 5000, 100);
    LedgerRun otherUnit = EarlierRun(1, 1, "a", 100, 5000, 100);
    otherUnit.unitNumber = "123461788";
    LedgerRun otherKey = EarlierRun(1, 1, "b", 7, 1, 100);
    otherKey.pairs.keyId = "old";
    LedgerRun ninety = EarlierRun(1, 1, "b", 7, 1, 0);
    for (uint64_t i = 11; i <= 110; ++i)  // 90 of the larger set's 100 shared
        ninety.pairs.hashes.push_back(i);
    LedgerRun eightyNine = EarlierRun(1, 1, "b", 7, 1, 0);
    for (uint64_t i = 12; i <= 111; ++i)
        eightyNine.pairs.hashes.push_back(i);
    const Case cases[] = {
        {"same content 44 days ago", EarlierRun(1, 44, "a", 1, 1, 0), RepeatRule::SameContent, 0},
        {"same content 46 days ago", EarlierRun(1, 46, "a", 1, 1, 0), std::nullopt, 0},
        {"same content, a clock gone back since", EarlierRun(1, -3, "a", 1, 1, 0), RepeatRule::SameContent,
            0},
        {"same count and total", EarlierRun(1, 1, "b", 100, 5000, 0), RepeatRule::SameCountAndTotal, 0},
        {"same count, other total", EarlierRun(1, 1, "b", 100, 5001, 0), std::nullopt, 0},
        {"other count, same total", EarlierRun(1, 1, "b", 99, 5000, 0), std::nullopt, 0},
        {"90 % of the pairs", ninety, RepeatRule::MostPairs, 90},
        {"89 % of the pairs", eightyNine, std::nullopt, 0},
        // The share is of the larger set: a small payroll inside a large one is no repeat.
        {"all of a larger payroll's 1000 pairs hold the 100", EarlierRun(1, 1, "b", 7, 1, 1000), std::nullopt,
            0},
        {"the same pairs under another key", otherKey, std::nullopt, 0},
        {"another unit", otherUnit, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LedgerRun> earlier = {c.earlier};
        const std::optional<RepeatMatch> match = FindRepeat(planned, earlier, kNow);
        ASSERT_EQ(match.has_value(), c.rule.has_value());
        if (match) {
            EXPECT_EQ(match->rule, *c.rule);
            EXPECT_EQ(match->sharePercent, c.share);
            EXPECT_EQ(match->earlier.id, 1);
        }
    }
}

TEST(RepeatGuardTest, NamesTheNewestMatchingRunAndItsFirstRule)
{
    const LedgerRun planned = EarlierRun(0, 0, "a", 100, 5000, 100);
    // Newest first, as the ledger lists them: run 3 matches by count and
    // total and by pairs, run 2 by content.
    const std::vector<LedgerRun> earlier = {EarlierRun(4, 1, "x", 1, 1, 0),
        EarlierRun(3, 2, "y", 100, 5000, 100), EarlierRun(2, 3, "a", 100, 5000, 100)};
    const std::optional<RepeatMatch> match = FindRepeat(planned, earlier, kNow);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->earlier.id, 3);
    EXPECT_EQ(match->rule, RepeatRule::SameCountAndTotal);
}

TEST(RepeatGuardTest, SentenceNamesTheRuleTheTimeAndTheFile)
{
    struct Case {
        RepeatRule rule;
        int share;
        const char* clause;
    };
    const Case cases[] = {
        {RepeatRule::SameContent, 0, "内容相同"},
        {RepeatRule::SameCountAndTotal, 0, "笔数和金额相同"},
        {RepeatRule::MostPairs, 96, "账号和金额大部分相同（96%）"},
    };
    for (const Case& c : cases) {
        RepeatMatch match;
        match.earlier = EarlierRun(1, 1, "a", 1, 1, 0);
        match.earlier.timeLocal = "2027-01-03 09:05:59";
        match.rule = c.rule;
        match.sharePercent = c.share;
        EXPECT_EQ(GbkToUtf8(RepeatText(match)),
            std::string("本单位已于2027年1月3日9:05加密过") + c.clause +
                "的代发文件 I00001234ZIRA030120271632.DAT，再次提交将重复发放工资。");
    }
    EXPECT_EQ(GbkToUtf8(RepeatQuestion()), "确定要再次加密吗？");
}

}  // namespace
}  // namespace tolvane
