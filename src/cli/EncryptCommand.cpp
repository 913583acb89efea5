#include <filesystem>
#include <iostream>
#include <memory>

#include "app/UnitName.h"
#include "app/UnitNumber.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/FormPdf.h"
#include "cli/SourceCheck.h"
#include "file/PathText.h"
#include "file/SameFile.h"
#include "ledger/Ledger.h"
#include "ledger/PlannedRun.h"
#include "output/EncryptPayroll.h"
#include "output/LocalClock.h"
#include "output/OutputFileName.h"
#include "output/OutputProblem.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane::cli {

namespace {

struct EncryptOptions {
    SourceOptions source;
    std::string unitNumber;
    std::string unitName;
    std::string outDir;
    std::string fileName;  // empty: the name the input screen proposes
    std::string formPdf;   // empty: no PDF of the form
    std::string ledger = "ledger.db";
    bool allowRepeat = false;  // write even when the ledger shows the same pay sent already
};

bool SamePath(const std::string& a, const std::string& b)
{
    std::error_code error;
    const auto first = std::filesystem::weakly_canonical(PathFromUtf8(a), error);
    const auto second = std::filesystem::weakly_canonical(PathFromUtf8(b), error);
    return !error && SamePathText(first, second);
}

// What the ledger has to say goes to standard error: it never changes the outcome.
void TellLedger(const Text& note)
{
    if (!note.empty())
        std::cerr << GbkToUtf8(note) << "\n";
}

// The refusal of a run that repeats an earlier one: the check, the earlier
// run and the way to go ahead all the same.
void PrintRepeat(const CheckRun& run, const RepeatMatch& match, bool json)
{
    const Text repeat = RepeatText(match);
    if (json) {
        nlohmann::ordered_json result = CheckJson(run);
        result["written"] = false;
        result["repeatOf"] = {{"time", match.earlier.timeLocal}, {"datPath", match.earlier.datPath},
            {"rule",
                match.rule == RepeatRule::SameContent             ? "sameContent"
                    : match.rule == RepeatRule::SameCountAndTotal ? "sameCountAndTotal"
                                                                  : "mostPairs"},
            {"sharePercent", match.sharePercent}};
        result["repeat"] = GbkToUtf8(repeat);
        PrintJson(result);
        return;
    }
    PrintCheck(run);
    std::cout << TerminalText(repeat) << "\n"
              << GbkToUtf8(GBK("如确需再次加密，请加上 --allow-repeat 重新执行。")) << "\n";
}

bool PdfWouldReplace(const std::string& pdf, const std::string& source, const std::string& datPath)
{
    return WouldReplace(pdf, source) || SamePath(pdf, datPath) || SamePath(pdf, FormPathFor(datPath));
}

int Encrypt(const EncryptOptions& options)
{
    // The unit number is accepted as the entry screen accepts it.
    const Text unitNumber = Utf8ToGbk(options.unitNumber);
    const UnitRoute route =
        IsTypableUnitNumber(unitNumber) ? RouteUnitNumber(unitNumber) : UnitRoute::Refused;
    switch (route) {
    case UnitRoute::Refused:
        std::cerr << GbkToUtf8(UnitNumberErrorText()) << "\n";
        return kTrouble;
    case UnitRoute::Notice:
        if (options.source.json)
            PrintJson({{"written", false}, {"notice", GbkToUtf8(NoticeText())}});
        else
            std::cout << GbkToUtf8(NoticeText()) << "\n";
        return kRefused;
    case UnitRoute::Menu:
        break;
    }
    if (const Text problem = UnitNameProblem(options.unitName); !problem.empty()) {
        std::cerr << GbkToUtf8(problem) << "\n";
        return kTrouble;
    }
    // An empty folder would otherwise become "/" once the separator is added.
    if (options.outDir.empty()) {
        std::cerr << "--out-dir must name a folder\n";
        return kTrouble;
    }
    // A name typed for the encrypted file must stay inside --out-dir.
    if (!options.fileName.empty() && !IsBareFileName(options.fileName)) {
        std::cerr << "--file-name must be a file name without a folder: " << options.fileName << "\n";
        return kTrouble;
    }

    // One clock reading names the file and dates its header, code and form.
    const LocalClock clock = ReadLocalClock();
    ValidationState state;
    state.m_unitNo = unitNumber;
    state.m_outDir = options.outDir;
    if (state.m_outDir.empty() || !IsPathSeparator(state.m_outDir.back()))
        state.m_outDir += '/';
    state.m_outName = options.fileName.empty() ? OutputFileName(unitNumber, clock) : options.fileName;
    state.m_outPath = state.m_outDir + state.m_outName;

    // The PDF goes beside the other files, never over one of them.
    if (!options.formPdf.empty() &&
        PdfWouldReplace(options.formPdf, options.source.source, state.m_outPath)) {
        std::cerr << "--form-pdf must name a file other than the source, the encrypted file and the form: "
                  << options.formPdf << "\n";
        return kTrouble;
    }
    // Every output keeps clear of the run's inputs and of the names the
    // writers keep for themselves, told before the source is read.
    const std::vector<RunInput> inputs = RunInputsOf(options.source);
    Text refused = RefusedOutputText(GBK("加密文件"), state.m_outPath, inputs, GBK("加密后数据文件名"));
    if (refused.empty())
        refused = RefusedOutputText(
            GBK("柜台代发业务申请单"), FormPathFor(state.m_outPath), inputs, GBK("加密后数据文件名"));
    if (refused.empty() && !options.formPdf.empty())
        refused = RefusedOutputText(GBK("柜台代发业务申请单PDF"), options.formPdf, inputs, GBK("文件名"));
    if (!refused.empty()) {
        std::cerr << GbkToUtf8(refused) << "\n";
        return kTrouble;
    }

    const auto run = RunSourceCheck(options.source, std::move(state));
    if (!run)
        return kTrouble;
    if (!run->Passed()) {
        if (options.source.json)
            PrintJson(CheckJson(*run));
        else
            PrintCheck(*run);
        return run->workbookFailed ? kTrouble : kRefused;
    }

    // The ledger is asked before anything is written; one that cannot be
    // used only says so.
    const Text unitName = Utf8ToGbk(options.unitName);
    Ledger ledger = Ledger::Open(options.ledger);
    for (const Text& note : ledger.Notes())
        TellLedger(note);
    LedgerRun planned = PlannedRun(run->state, unitName, clock, ledger);
    const Ledger::Guard guard = ledger.CheckBeforeEncrypt(planned);
    TellLedger(guard.note);
    if (guard.match) {
        if (!options.allowRepeat) {
            PrintRepeat(*run, *guard.match, options.source.json);
            return kRefused;
        }
        MarkConfirmedRepeat(planned, *guard.match);
    }

    // As build tools do, a missing output folder is made, and the user told.
    std::error_code madeError;
    if (std::filesystem::create_directories(PathFromUtf8(options.outDir), madeError))
        std::cerr << "tolvane-cli: created the folder " << options.outDir << "\n";
    else if (madeError) {
        std::cerr << "tolvane-cli: cannot create the folder " << options.outDir << ": " << madeError.message()
                  << "\n";
        return kTrouble;
    }

    const EncryptOutcome outcome = EncryptPayroll(run->state, unitName, clock, BankPathOf(options.source));
    if (!outcome.written) {
        // Without its cipher the check still stands, and is shown before the reason.
        if (outcome.cause && outcome.cause->kind == ErrorKind::Unavailable) {
            if (options.source.json)
                PrintJson(CheckJson(*run));
            else
                PrintCheck(*run);
        }
        std::cerr << GbkToUtf8(outcome.error) << "\n";
        return kTrouble;
    }
    // Only what stands on disk is recorded, the encrypted file even without its form.
    AddWrittenFiles(planned, outcome);
    TellLedger(ledger.Record(planned));
    // The PDF is made from the form as written, so it prints exactly that text.
    std::string pdfProblem;
    const bool wantsPdf = !options.formPdf.empty() && outcome.formWritten;
    if (wantsPdf)
        pdfProblem = RenderFormPdf(outcome.formPath, options.formPdf);
    if (options.source.json) {
        nlohmann::ordered_json result = CheckJson(run->state);
        result["written"] = true;
        result["datPath"] = outcome.datPath;
        result["formPath"] = outcome.formPath;
        result["formWritten"] = outcome.formWritten;
        result["code"] = outcome.code;
        if (!options.formPdf.empty()) {
            result["formPdf"] = options.formPdf;
            result["formPdfWritten"] = wantsPdf && pdfProblem.empty();
        }
        PrintJson(result);
    } else {
        PrintCheck(run->state);
        std::cout << "验证码为：" << outcome.code << "\n"
                  << "加密文件：" << outcome.datPath << "\n"
                  << "申请单：" << (outcome.formWritten ? outcome.formPath : "") << "\n";
        if (wantsPdf && pdfProblem.empty())
            std::cout << "申请单PDF：" << options.formPdf << "\n";
    }
    // The encrypted file and its code stand; only the form is missing.
    if (!outcome.formWritten) {
        std::cerr << GbkToUtf8(outcome.error) << "\n";
        return kTrouble;
    }
    if (!pdfProblem.empty()) {
        std::cerr << pdfProblem << "\n";
        return kTrouble;
    }
    return kDone;
}

}  // namespace

std::function<int()> DefineEncrypt(CLI::App& sub)
{
    auto options = std::make_shared<EncryptOptions>();
    AddSourceOptions(sub, options->source);
    AddControlOptions(sub, options->source);
    sub.add_option("--unit", options->unitNumber, "Nine-digit unit number")->required();
    sub.add_option("--name", options->unitName, "Unit name, as printed on the form")->required();
    sub.add_option(
           "--out-dir", options->outDir, "Folder for the encrypted file and the form (made when missing)")
        ->required();
    sub.add_option("--file-name", options->fileName,
        "Name of the encrypted file (default: I0000 + unit prefix + ZIRA + time + .DAT)");
    sub.add_option("--form-pdf", options->formPdf, "Also render the form as a one-page A4 PDF to this file");
    sub.add_option("--ledger", options->ledger, "The ledger of encrypted files (default: ledger.db here)");
    sub.add_flag("--allow-repeat", options->allowRepeat,
        "Write the file even when the ledger shows the same pay encrypted in the last 45 days");
    return [options] { return Encrypt(*options); };
}

}  // namespace tolvane::cli
