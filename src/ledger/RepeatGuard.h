#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ledger/LedgerRun.h"
#include "text/Text.h"

namespace tolvane {

// How far back an earlier run of the unit counts as the same month's pay.
inline constexpr int64_t kRepeatWindowSeconds = 45 * 24 * 60 * 60;
// The share of (account, amount) pairs, of the larger payroll's, from which two payrolls count as one.
inline constexpr int kRepeatSharePercent = 90;

enum class RepeatRule {
    SameContent,        // the source's bytes are the same
    SameCountAndTotal,  // as many records and the same total
    MostPairs,          // most of the (account, amount) pairs are the same
};

struct RepeatMatch {
    LedgerRun earlier;
    RepeatRule rule = RepeatRule::SameContent;
    int sharePercent = 0;  // MostPairs: the shared pairs in percent of the larger set, rounded down
};

// The newest of `earlier` (newest first, as the ledger lists them) that the
// planned run repeats: the same unit, within the window before `nowUnix`
// (or after it, when the clock has gone back since), and the same content,
// the same count and total, or most of the pairs. Pairs are compared only
// with runs hashed under the same key. For one run, the rule named is the
// first of the three that holds.
std::optional<RepeatMatch> FindRepeat(
    const LedgerRun& planned, std::span<const LedgerRun> earlier, int64_t nowUnix);

// "本单位已于2027年1月3日16:32加密过内容相同的代发文件 NAME.DAT，再次提交将重复发放工资。"
Text RepeatText(const RepeatMatch& match);
// The question a screen adds to RepeatText: "确定要再次加密吗？"
Text RepeatQuestion();

}  // namespace tolvane
