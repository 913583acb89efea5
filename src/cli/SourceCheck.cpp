#include "cli/SourceCheck.h"

#include <iostream>

#include "app/SettingsFiles.h"
#include "cli/InputFile.h"
#include "file/FileIo.h"
#include "payroll/ExcelSetting.h"
#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"
#include "text/TextUtils.h"

namespace tolvane::cli {

namespace {

const char* OptionOf(ExcelSettingField field)
{
    switch (field) {
    case ExcelSettingField::AccountCol:
        return "--account-col";
    case ExcelSettingField::NameCol:
        return "--name-col";
    case ExcelSettingField::AmountCol:
        return "--amount-col";
    }
    return "";
}

// A control figure typed as nothing is a mistake, not "no check": a script
// that passes an unset variable would otherwise pass every file unchecked.
CLI::Validator NotBlank(const char* what)
{
    return CLI::Validator(
        [what](const std::string& value) {
            if (!TrimmedView(value).empty())
                return std::string();
            return std::string("no ") + what + " given; leave the option out to compare none";
        },
        "");
}

}  // namespace

void AddSourceOptions(CLI::App& sub, SourceOptions& options)
{
    sub.add_option("SOURCE", options.source, "Payroll source: a separated text file, .xls or .xlsx")
        ->required();
    AddWorkbookOptions(sub, options);
    AddEncodingOption(sub, options);
    sub.add_option(
        "--bank-dat", options.bankDat, "Own-bank prefix file (default: bank.dat here, if present)");
    sub.add_flag("--json", options.json, "Print one JSON object instead of text");
}

std::string BankPathOf(const SourceOptions& options)
{
    return options.bankDat.empty() ? std::string("bank.dat") : options.bankDat;
}

std::vector<RunInput> RunInputsOf(const SourceOptions& options)
{
    return {{options.source, SourceRole()}, {BankPathOf(options), BankFileRole()}};
}

void AddWorkbookOptions(CLI::App& sub, SourceOptions& options)
{
    sub.add_option("--sheet", options.sheet, "Workbook sheet holding the payroll")->capture_default_str();
    sub.add_option("--account-col", options.accountCol, "Column of the account (1..255)")
        ->capture_default_str();
    sub.add_option("--name-col", options.nameCol, "Column of the account name (1..255)")
        ->capture_default_str();
    sub.add_option("--amount-col", options.amountCol, "Column of the amount (1..255)")->capture_default_str();
}

void AddEncodingOption(CLI::App& sub, SourceOptions& options)
{
    sub.add_option("--encoding", options.encoding,
           "Read a text source as gbk, utf-8, utf-16le or utf-16be instead of the encoding its content shows")
        ->transform(CLI::IsMember({"gbk", "utf-8", "utf-16le", "utf-16be"}, CLI::ignore_case));
}

std::optional<SourceEncoding> ChosenEncoding(const SourceOptions& options)
{
    if (options.encoding == "gbk")
        return SourceEncoding::Gbk;
    if (options.encoding == "utf-8")
        return SourceEncoding::Utf8;
    if (options.encoding == "utf-16le")
        return SourceEncoding::Utf16Le;
    if (options.encoding == "utf-16be")
        return SourceEncoding::Utf16Be;
    return std::nullopt;
}

void AddControlOptions(CLI::App& sub, SourceOptions& options)
{
    sub.add_option("--expect-count", options.expectCount,
           "Record count the payroll system gave; a file with another count does not pass")
        ->check(NotBlank("record count"));
    sub.add_option("--expect-total", options.expectTotal,
           "Total in yuan the payroll system gave; a file with another total does not pass")
        ->check(NotBlank("amount in yuan"));
}

std::optional<ExcelSetting> WorkbookSetting(const SourceOptions& options)
{
    // Checked with the settings screen's own rules and messages.
    ExcelSetting excel;
    const ExcelSettingInput input {
        options.accountCol, options.nameCol, options.amountCol, Utf8ToGbk(options.sheet)};
    if (const auto problem = ApplyExcelSettingInput(excel, input)) {
        std::cerr << OptionOf(problem->field) << ": " << GbkToUtf8(problem->message) << "\n";
        return std::nullopt;
    }
    return excel;
}

std::optional<CheckRun> RunSourceCheck(const SourceOptions& options, ValidationState state)
{
    bool countValid = true, totalValid = true;
    const ControlTotals expected {ParseExpectedCount(options.expectCount, countValid),
        ParseExpectedCents(options.expectTotal, totalValid)};
    if (!countValid || !totalValid) {
        std::cerr << (countValid ? "--expect-total: not an amount in yuan: " + options.expectTotal
                                 : "--expect-count: not a record count: " + options.expectCount)
                  << "\n";
        return std::nullopt;
    }

    const auto excel = WorkbookSetting(options);
    if (!excel)
        return std::nullopt;

    TextList prefixes;
    if (!options.bankDat.empty()) {
        if (!CheckInputFile(options.bankDat, "the own-bank prefix file"))
            return std::nullopt;
    }
    // A missing bank.dat in the working directory gives no prefixes, as in the program.
    const std::string bankPath = BankPathOf(options);
    // A run that counts every card as another bank's would print wrong
    // counts on the form, so a script is stopped rather than told "ignored".
    if (ReadBankFile(bankPath, prefixes) == BankFileRead::TooLarge) {
        std::cerr << GbkToUtf8(BankFileRefusedText()) << " " << bankPath << "\n";
        return std::nullopt;
    }

    // The screens read an unopenable source as an empty one; here it is a
    // mistake in the command line and is said so.
    if (!CheckInputFile(options.source, "the payroll source file"))
        return std::nullopt;
    state.m_srcPath = options.source;
    state.m_readAs = ChosenEncoding(options);

    CheckRun run {std::move(state), false, {}};
    const Text message = RunValidation(run.state, *excel, prefixes);
    if (!message.empty()) {
        std::cerr << TerminalText(ValidationMessageBoxText(run.state, message)) << "\n";
        run.workbookFailed = true;
    }
    run.control = CheckControlTotals(run.state, expected);
    return run;
}

ExitStatus CheckExitStatus(const CheckRun& run)
{
    if (run.workbookFailed)
        return kTrouble;
    return run.Passed() ? kDone : kRefused;
}

nlohmann::ordered_json CheckJson(const ValidationState& state)
{
    return {
        {"passed", state.m_passed},
        {"recordCount", state.m_recordCount},
        {"totalText", GbkToUtf8(state.m_totalText)},
        {"totalCents", state.m_totalCents},
        {"ownBankCount", state.m_ownBankCount},
        {"otherBankCount", state.m_otherBankCount},
        {"message", GbkToUtf8(state.m_messageText)},
        {"sourceEncoding", SourceEncodingName(state.m_sourceEncoding)},
    };
}

void PrintCheck(const ValidationState& state)
{
    std::cout << "源文件编码："
              << GbkToUtf8(SourceEncodingLabel(state.m_sourceEncoding, state.m_encodingUndecided)) << "\n"
              << "总金额：" << TerminalText(state.m_totalText) << "\n"
              << "总笔数：" << state.m_recordCount << "\n"
              << "验证信息：\n"
              << TerminalText(state.m_messageText);
    if (!state.m_messageText.empty() && state.m_messageText.back() != '\n')
        std::cout << "\n";
}

nlohmann::ordered_json CheckJson(const CheckRun& run)
{
    nlohmann::ordered_json json = CheckJson(run.state);
    json["controlTotalsMatch"] = run.control.matches;
    if (!run.control.matches)
        json["controlTotals"] = GbkToUtf8(run.control.message);
    return json;
}

void PrintCheck(const CheckRun& run)
{
    PrintCheck(run.state);
    if (!run.control.matches)
        std::cout << TerminalText(run.control.message) << "\n";
}

void PrintJson(const nlohmann::ordered_json& object)
{
    std::cout << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace tolvane::cli
