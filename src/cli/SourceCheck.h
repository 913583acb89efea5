#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/ExitStatus.h"
#include "cli/TerminalText.h"
#include "output/OutputProblem.h"
#include "payroll/ControlTotals.h"
#include "payroll/ExcelSetting.h"
#include "payroll/ValidationState.h"

namespace tolvane::cli {

// The options that name a payroll source and how to read it, shared by
// "check" and "encrypt".
struct SourceOptions {
    std::string source;
    std::string sheet = "Sheet1";
    std::string accountCol = "1";
    std::string nameCol = "2";
    std::string amountCol = "3";
    std::string bankDat;   // empty: bank.dat of the working directory, if any
    std::string encoding;  // --encoding of a text source; empty: told by its content
    bool json = false;
    std::string expectCount;  // empty: not compared
    std::string expectTotal;  // yuan; empty: not compared
};

void AddSourceOptions(CLI::App& sub, SourceOptions& options);
// The own-bank prefix file the run reads: --bank-dat, or bank.dat here.
std::string BankPathOf(const SourceOptions& options);
// The files the run reads, which none of its outputs may replace.
std::vector<RunInput> RunInputsOf(const SourceOptions& options);
// Only the options that say how a workbook is read (--sheet, the columns).
void AddWorkbookOptions(CLI::App& sub, SourceOptions& options);
// --encoding: the encoding a text source is read in, whatever its content shows.
void AddEncodingOption(CLI::App& sub, SourceOptions& options);
// The encoding --encoding names; empty when it was not given.
std::optional<SourceEncoding> ChosenEncoding(const SourceOptions& options);

// The workbook setting the options give; empty, with the reason on standard
// error, when the settings screen would refuse them.
std::optional<ExcelSetting> WorkbookSetting(const SourceOptions& options);
// --expect-count and --expect-total, for the commands that decide a file passes.
void AddControlOptions(CLI::App& sub, SourceOptions& options);

struct CheckRun {
    ValidationState state;
    bool workbookFailed = false;  // its message is already on standard error
    ControlCheck control;         // against --expect-count and --expect-total
    bool Passed() const { return state.m_passed && control.matches; }
};

// Validates `state` (its input members set, m_srcPath from the options).
// Empty, with the reason on standard error, when the options or the files
// they name cannot be used.
std::optional<CheckRun> RunSourceCheck(const SourceOptions& options, ValidationState state);

// How "check" and "preview" end: 0 for a passing source, 1 for a failing one
// or one whose control totals differ, 2 when the workbook could not be read.
ExitStatus CheckExitStatus(const CheckRun& run);

// The check screen's fields: total, count and message area, and the
// encoding the source was read in.
nlohmann::ordered_json CheckJson(const ValidationState& state);
void PrintCheck(const ValidationState& state);
// The same, with the outcome of the control totals when they were given.
nlohmann::ordered_json CheckJson(const CheckRun& run);
void PrintCheck(const CheckRun& run);

// One JSON object on its own line; texts that are not UTF-8 are replaced.
void PrintJson(const nlohmann::ordered_json& object);

}  // namespace tolvane::cli
