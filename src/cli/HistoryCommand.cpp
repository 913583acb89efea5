#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"
#include "cli/TerminalText.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerTexts.h"
#include "ledger/RecordedFile.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane::cli {

namespace {

struct HistoryOptions {
    std::string ledger = "ledger.db";
    std::string unit;   // empty: every unit
    std::string month;  // "YYYY-MM"; empty: every month
    bool json = false;
};

bool IsMonth(const std::string& text)
{
    auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    return text.size() == 7 && digit(0) && digit(1) && digit(2) && digit(3) && text[4] == '-' && digit(5) &&
        digit(6) && text.substr(5) >= "01" && text.substr(5) <= "12";
}

const char* StateName(RecordedFileState state)
{
    switch (state) {
    case RecordedFileState::Unchanged:
        break;
    case RecordedFileState::Missing:
        return "missing";
    case RecordedFileState::Changed:
        return "changed";
    }
    return "unchanged";
}

// A recorded file and, when it no longer stands as written, how.
std::string FileLine(const Text& label, const std::string& path, RecordedFileState state)
{
    std::string line = "  " + GbkToUtf8(label) + TerminalField(Utf8ToGbk(path));
    if (const Text said = RecordedFileStateText(state); !said.empty())
        line += GbkToUtf8(GBK("（") + said + GBK("）"));
    return line + "\n";
}

void PrintRun(const LedgerRun& run, RecordedFileState dat, RecordedFileState form)
{
    std::cout << run.timeLocal << "  " << GbkToUtf8(GBK("单位：")) << TerminalField(run.unitNumber) << " "
              << TerminalField(run.unitName) << "\n"
              << "  " << GbkToUtf8(GBK("笔数：")) << run.recordCount << "  " << GbkToUtf8(GBK("总金额："))
              << GbkToUtf8(FormatYuan(run.totalCents)) << "  " << GbkToUtf8(GBK("验证码："))
              << TerminalField(run.code);
    if (run.confirmedRepeat)
        std::cout << GbkToUtf8(GBK("（确认重复加密）"));
    std::cout << "\n" << FileLine(GBK("加密文件："), run.datPath, dat);
    if (!run.formPath.empty())
        std::cout << FileLine(GBK("申请单："), run.formPath, form);
    std::cout << FileLine(GBK("源文件："), run.sourcePath, RecordedFileState::Unchanged);
}

nlohmann::ordered_json RunJson(const LedgerRun& run, RecordedFileState dat, RecordedFileState form)
{
    nlohmann::ordered_json json = {
        {"id", run.id},
        {"time", run.timeLocal},
        {"unitNumber", GbkToUtf8(run.unitNumber)},
        {"unitName", GbkToUtf8(run.unitName)},
        {"recordCount", run.recordCount},
        {"totalCents", run.totalCents},
        {"totalText", GbkToUtf8(FormatYuan(run.totalCents))},
        {"ownBankCount", run.ownBankCount},
        {"otherBankCount", run.otherBankCount},
        {"code", GbkToUtf8(run.code)},
        {"datPath", run.datPath},
        {"datState", StateName(dat)},
        {"formPath", run.formPath},
        {"formState", run.formPath.empty() ? "missing" : StateName(form)},
        {"sourcePath", run.sourcePath},
        {"sourceSize", run.sourceSize},
        {"sourceSha256", run.sourceSha256},
        {"confirmedRepeat", run.confirmedRepeat},
        {"version", run.version},
    };
    if (run.repeatOf > 0)
        json["repeatOf"] = run.repeatOf;
    return json;
}

int History(const HistoryOptions& options)
{
    if (!options.month.empty() && !IsMonth(options.month)) {
        std::cerr << "--month must be given as YYYY-MM: " << options.month << "\n";
        return kTrouble;
    }
    RunSelection selection;
    if (!options.unit.empty())
        selection.unitNumber = Utf8ToGbk(options.unit);
    if (!options.month.empty())
        selection.month = options.month;

    // Listing makes no ledger where none is yet.
    std::vector<LedgerRun> runs;
    std::error_code missing;
    if (std::filesystem::exists(std::filesystem::symlink_status(options.ledger, missing))) {
        Ledger::Options reading;
        reading.readOnly = true;
        Ledger ledger = Ledger::Open(options.ledger, reading);
        for (const Text& note : ledger.Notes())
            std::cerr << GbkToUtf8(note) << "\n";
        if (ledger.Access() == LedgerAccess::Newer || ledger.Access() == LedgerAccess::Unavailable)
            return kTrouble;
        Ledger::Listing listing = ledger.Runs(selection);
        if (!listing.note.empty()) {
            std::cerr << GbkToUtf8(listing.note) << "\n";
            return kTrouble;
        }
        runs = std::move(listing.runs);
    }

    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < runs.size(); ++i) {
        const LedgerRun& run = runs[i];
        const RecordedFileState dat = StateOfRecordedFile(run.datPath, run.datSha256);
        const RecordedFileState form = StateOfRecordedFile(run.formPath, run.formSha256);
        if (options.json)
            list.push_back(RunJson(run, dat, form));
        else {
            if (i > 0)
                std::cout << "\n";
            PrintRun(run, dat, form);
        }
    }
    if (options.json)
        PrintJson({{"ledger", options.ledger}, {"runs", list}});
    else if (runs.empty())
        std::cout << GbkToUtf8(LedgerNoRunsText()) << "\n";
    return kDone;
}

}  // namespace

std::function<int()> DefineHistory(CLI::App& sub)
{
    auto options = std::make_shared<HistoryOptions>();
    sub.add_option("--ledger", options->ledger, "The ledger of encrypted files (default: ledger.db here)");
    sub.add_option("--unit", options->unit, "Only the runs of this unit number");
    sub.add_option("--month", options->month, "Only the runs of this month (YYYY-MM)");
    sub.add_flag("--json", options->json, "Print one JSON object instead of text");
    return [options] { return History(*options); };
}

}  // namespace tolvane::cli
