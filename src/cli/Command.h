#pragma once

#include <functional>
#include <span>

#include <CLI/CLI.hpp>

namespace tolvane::cli {

// One subcommand: its name, a line for the help, and a definition that adds
// its options to the subcommand's parser and returns what runs once the
// arguments are parsed.
struct Command {
    const char* name;
    const char* summary;
    const char* example;  // one typical call, shown by the subcommand's --help
    std::function<std::function<int()>(CLI::App& sub)> define;
};

std::span<const Command> AllCommands();

std::function<int()> DefineCheck(CLI::App& sub);
std::function<int()> DefinePreview(CLI::App& sub);
std::function<int()> DefineEncrypt(CLI::App& sub);
std::function<int()> DefineVerify(CLI::App& sub);
std::function<int()> DefineShow(CLI::App& sub);
std::function<int()> DefineCompare(CLI::App& sub);
std::function<int()> DefineFormPdf(CLI::App& sub);
std::function<int()> DefineHistory(CLI::App& sub);

}  // namespace tolvane::cli
