#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/RecordsOutput.h"
#include "cli/SourceCheck.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"
#include "verify/compare/PayrollComparison.h"
#include "verify/compare/RunRecords.h"

namespace tolvane::cli {

namespace {

struct RunOptions {
    std::string path;
    std::string unitNumber;
    std::string code;
};

struct CompareOptions {
    RunOptions previous;
    RunOptions current;
    SourceOptions workbook;  // how a workbook or a text source on either side is read
    int changePercent = kDefaultChangePercent;
    bool json = false;
};

nlohmann::ordered_json TotalsJson(int64_t count, int64_t cents)
{
    return {{"recordCount", count}, {"totalCents", cents}, {"totalText", FormatYuan(cents)}};
}

nlohmann::ordered_json ChangeJson(const AccountChange& change)
{
    return {
        {"account", GbkToUtf8(change.account)},
        {"previousCents", change.previousCents},
        {"currentCents", change.currentCents},
        {"previous", RecordsJson(change.previous)},
        {"current", RecordsJson(change.current)},
    };
}

nlohmann::ordered_json ComparisonJson(
    const PayrollComparison& comparison, const RunReading& previous, const RunReading& current)
{
    nlohmann::ordered_json diverted = nlohmann::ordered_json::array();
    for (const Diversion& diversion : comparison.diverted)
        diverted.push_back({{"name", GbkToUtf8(diversion.name)},
            {"previous", RecordsJson(diversion.previous)}, {"current", RecordsJson(diversion.current)}});
    nlohmann::ordered_json renamed = nlohmann::ordered_json::array();
    for (const AccountChange& change : comparison.renamed)
        renamed.push_back(ChangeJson(change));
    nlohmann::ordered_json amountChanged = nlohmann::ordered_json::array();
    for (const AccountChange& change : comparison.amountChanged)
        amountChanged.push_back(ChangeJson(change));

    nlohmann::ordered_json before = TotalsJson(comparison.previous.count, comparison.previous.cents);
    before["passed"] = previous.passed;
    before["recordsRead"] = previous.recordsRead;
    before["cut"] = previous.Cut();
    nlohmann::ordered_json after = TotalsJson(comparison.current.count, comparison.current.cents);
    after["passed"] = current.passed;
    after["recordsRead"] = current.recordsRead;
    after["cut"] = current.Cut();
    const UnlistedFindings& unlisted = comparison.unlisted;
    return {
        {"findings", comparison.HasFindings()},
        {"previous", before},
        {"current", after},
        {"difference", TotalsJson(comparison.difference.count, comparison.difference.cents)},
        {"diverted", diverted},
        {"added", RecordsJson(comparison.added)},
        {"gone", RecordsJson(comparison.gone)},
        {"renamed", renamed},
        {"amountChanged", amountChanged},
        // Findings past the listed ones, counted by kind.
        {"unlisted",
            {{"diverted", unlisted.diverted}, {"added", unlisted.added}, {"gone", unlisted.gone},
                {"renamed", unlisted.renamed}, {"amountChanged", unlisted.amountChanged}}},
    };
}

// An encrypted file needs the values it verifies with; a source needs none.
bool HasWhatItNeeds(const RunOptions& run, const char* unitOption, const char* codeOption)
{
    if (!IsEncryptedFileName(run.path) || (!run.unitNumber.empty() && !run.code.empty()))
        return true;
    std::cerr << run.path << " is an encrypted file: give " << unitOption << " and " << codeOption << "\n";
    return false;
}

int Compare(const CompareOptions& options)
{
    if (!HasWhatItNeeds(options.previous, "--prev-unit", "--prev-code") ||
        !HasWhatItNeeds(options.current, "--unit", "--code"))
        return kTrouble;
    const RunOptions* sides[2] = {&options.previous, &options.current};
    const auto excel = WorkbookSetting(options.workbook);
    if (!excel)
        return kTrouble;

    RunReading runs[2];
    for (const int i : {0, 1}) {
        runs[i] = ReadRunRecords(sides[i]->path, Utf8ToGbk(sides[i]->unitNumber), Utf8ToGbk(sides[i]->code),
            *excel, ChosenEncoding(options.workbook));
        // A previous payroll that cannot be read is told alone.
        if (i == 0 && runs[0].failure != RunFailure::None)
            break;
    }
    for (const RunReading& run : runs) {
        if (run.failure != RunFailure::None) {
            std::cerr << TerminalText(run.message) << "\n";
            return kTrouble;
        }
    }

    const PayrollComparison comparison =
        ComparePayrolls(runs[0].records, runs[1].records, options.changePercent);
    if (options.json) {
        PrintJson(ComparisonJson(comparison, runs[0], runs[1]));
    } else {
        // A source that fails its check is compared all the same; the clerk is told.
        std::cout << TerminalText(FailedRunsText(runs[0].passed, runs[1].passed) +
            CutRunsText(runs[0], runs[1]) + ComparisonReportText(comparison, options.changePercent));
    }
    return comparison.HasFindings() ? kRefused : kDone;
}

}  // namespace

std::function<int()> DefineCompare(CLI::App& sub)
{
    auto options = std::make_shared<CompareOptions>();
    sub.add_option("PREVIOUS", options->previous.path, "Last payroll: an encrypted file (.DAT) or a source")
        ->required();
    sub.add_option("CURRENT", options->current.path, "This payroll: a source or an encrypted file (.DAT)")
        ->required();
    sub.add_option("--prev-unit", options->previous.unitNumber, "Unit number of an encrypted PREVIOUS");
    sub.add_option("--prev-code", options->previous.code, "Verification code of an encrypted PREVIOUS");
    sub.add_option("--unit", options->current.unitNumber, "Unit number of an encrypted CURRENT");
    sub.add_option("--code", options->current.code, "Verification code of an encrypted CURRENT");
    sub.add_option("--change-percent", options->changePercent,
           "Report an account whose amount moved by more than this percentage (an amount more than doubled "
           "is always reported)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    AddWorkbookOptions(sub, options->workbook);
    AddEncodingOption(sub, options->workbook);
    sub.add_flag("--json", options->json, "Print one JSON object instead of text");
    return [options] { return Compare(*options); };
}

}  // namespace tolvane::cli
