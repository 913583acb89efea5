#include "ledger/RepeatGuard.h"

#include <algorithm>
#include <filesystem>

#include "file/PathText.h"
#include "ledger/LedgerTime.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

std::optional<RepeatMatch> Compare(const LedgerRun& planned, const LedgerRun& earlier)
{
    RepeatMatch match;
    match.earlier = earlier;
    if (!planned.sourceSha256.empty() && planned.sourceSha256 == earlier.sourceSha256) {
        match.rule = RepeatRule::SameContent;
        return match;
    }
    if (planned.recordCount == earlier.recordCount && planned.totalCents == earlier.totalCents) {
        match.rule = RepeatRule::SameCountAndTotal;
        return match;
    }
    if (planned.pairs.keyId.empty() || planned.pairs.keyId != earlier.pairs.keyId)
        return std::nullopt;
    const size_t larger = std::max(planned.pairs.hashes.size(), earlier.pairs.hashes.size());
    const size_t shared = SharedPairs(planned.pairs.hashes, earlier.pairs.hashes);
    if (larger == 0 || shared * 100 < larger * kRepeatSharePercent)
        return std::nullopt;
    match.rule = RepeatRule::MostPairs;
    match.sharePercent = static_cast<int>(shared * 100 / larger);
    return match;
}

Text RuleClause(const RepeatMatch& match)
{
    switch (match.rule) {
    case RepeatRule::SameContent:
        return GBK("内容相同");
    case RepeatRule::SameCountAndTotal:
        return GBK("笔数和金额相同");
    case RepeatRule::MostPairs:
        break;
    }
    return GBK("账号和金额大部分相同（") + std::to_string(match.sharePercent) + "%" + GBK("）");
}

}  // namespace

std::optional<RepeatMatch> FindRepeat(
    const LedgerRun& planned, std::span<const LedgerRun> earlier, int64_t nowUnix)
{
    for (const LedgerRun& run : earlier) {
        if (run.unitNumber != planned.unitNumber || run.timeUnix < nowUnix - kRepeatWindowSeconds)
            continue;
        if (std::optional<RepeatMatch> match = Compare(planned, run))
            return match;
    }
    return std::nullopt;
}

Text RepeatText(const RepeatMatch& match)
{
    const std::string name(FileNamePart(match.earlier.datPath));
    return GBK("本单位已于") + ClerkTime(match.earlier.timeLocal) + GBK("加密过") + RuleClause(match) +
        GBK("的代发文件 ") + Utf8ToGbk(name) + GBK("，再次提交将重复发放工资。");
}

Text RepeatQuestion()
{
    return GBK("确定要再次加密吗？");
}

}  // namespace tolvane
