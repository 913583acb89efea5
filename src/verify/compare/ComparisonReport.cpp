#include <algorithm>
#include <string>

#include "payroll/ShownFigures.h"
#include "text/GbkLiteral.h"
#include "verify/compare/PayrollComparison.h"

namespace tolvane {

namespace {

Text Signed(int64_t value)
{
    return (value > 0 ? "+" : "") + std::to_string(value);
}

Text SignedYuan(int64_t cents)
{
    return (cents > 0 ? "+" : "") + GroupedYuan(cents);
}

void AddTotals(Text& report, const Text& label, const Text& count, const Text& total)
{
    report += label;
    report += GBK("总笔数 ");
    report += count;
    report += GBK("，总金额 ");
    report += total;
    report += "\r\n";
}

// "[a]、[b]": every distinct value of one field of the records, in record order.
template <class Field> Text Listed(const PayrollRecords& records, Field field)
{
    Text listed;
    TextList seen;
    for (const PayrollRecord& record : records) {
        const Text& value = record.*field;
        if (std::find(seen.begin(), seen.end(), value) != seen.end())
            continue;
        seen.push_back(value);
        if (!listed.empty())
            listed += GBK("、");
        listed += "[" + value + "]";
    }
    return listed;
}

// "\t……另有N笔未列出": the findings of a kind past those the comparison kept.
void AddUnlisted(Text& report, int64_t unlisted, const Text& unit)
{
    if (unlisted == 0)
        return;
    report += GBK("\t……另有");
    report += std::to_string(unlisted);
    report += unit;
    report += GBK("未列出\r\n");
}

void AddRecords(Text& report, const Text& heading, const PayrollRecords& records, int64_t unlisted)
{
    if (records.empty() && unlisted == 0)
        return;
    report += heading;
    for (const PayrollRecord& record : records) {
        report += GBK("\t账号[");
        report += record.account;
        report += GBK("]户名[");
        report += record.name;
        report += GBK("]金额[");
        report += ShownAmount(record.amount);
        report += "]\r\n";
    }
    AddUnlisted(report, unlisted, GBK("笔"));
}

}  // namespace

Text ComparisonReportText(const PayrollComparison& comparison, int changePercent)
{
    Text report;
    const RunTotals& before = comparison.previous;
    const RunTotals& after = comparison.current;
    AddTotals(report, GBK("上期："), std::to_string(before.count), GroupedYuan(before.cents));
    AddTotals(report, GBK("本期："), std::to_string(after.count), GroupedYuan(after.cents));
    AddTotals(
        report, GBK("差额："), Signed(comparison.difference.count), SignedYuan(comparison.difference.cents));
    if (!comparison.HasFindings()) {
        report += GBK("与上期相比未发现变动。\r\n");
        return report;
    }

    const UnlistedFindings& unlisted = comparison.unlisted;
    if (!comparison.diverted.empty() || unlisted.diverted > 0) {
        report += GBK("！！户名改付其他账号，请逐笔核对：\r\n");
        for (const Diversion& diversion : comparison.diverted) {
            report += GBK("\t户名[");
            report += diversion.name;
            report += GBK("]上期账号");
            report += Listed(diversion.previous, &PayrollRecord::account);
            report += GBK("，本期账号");
            report += Listed(diversion.current, &PayrollRecord::account);
            report += "\r\n";
        }
        AddUnlisted(report, unlisted.diverted, GBK("个户名"));
    }
    AddRecords(report, GBK("新增账号：\r\n"), comparison.added, unlisted.added);
    AddRecords(report, GBK("停发账号：\r\n"), comparison.gone, unlisted.gone);
    if (!comparison.renamed.empty() || unlisted.renamed > 0) {
        report += GBK("户名变更：\r\n");
        for (const AccountChange& change : comparison.renamed) {
            report += GBK("\t账号[");
            report += change.account;
            report += GBK("]上期户名");
            report += Listed(change.previous, &PayrollRecord::name);
            report += GBK("，本期户名");
            report += Listed(change.current, &PayrollRecord::name);
            report += "\r\n";
        }
        AddUnlisted(report, unlisted.renamed, GBK("个账号"));
    }
    if (!comparison.amountChanged.empty() || unlisted.amountChanged > 0) {
        report += GBK("金额变动超过") + std::to_string(changePercent) + GBK("%或超过上期两倍：\r\n");
        for (const AccountChange& change : comparison.amountChanged) {
            report += GBK("\t账号[");
            report += change.account;
            report += GBK("]户名");
            report += Listed(change.current, &PayrollRecord::name);
            report += GBK("上期金额[");
            report += GroupedYuan(change.previousCents);
            report += GBK("]，本期金额[");
            report += GroupedYuan(change.currentCents);
            report += "]\r\n";
        }
        AddUnlisted(report, unlisted.amountChanged, GBK("个账号"));
    }
    return report;
}

Text FailedRunsText(bool previousPassed, bool currentPassed)
{
    Text lines;
    if (!previousPassed)
        lines += GBK("上期文件未通过验证。\r\n");
    if (!currentPassed)
        lines += GBK("本期文件未通过验证。\r\n");
    return lines;
}

}  // namespace tolvane
