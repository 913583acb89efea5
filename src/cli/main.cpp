#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"

using namespace tolvane::cli;

namespace {

constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  the check passed, the encrypted file and the form were written, the file verified,\n"
    "     or the comparison found no change worth a look\n"
    "  1  the check or the verification failed, the unit number leads to the notice (printed),\n"
    "     or the comparison has findings\n"
    "  2  usage error, refused unit number, or a file that cannot be read or written\n"
    "     (encrypt: when only the form cannot be written, the encrypted file and its code stand)\n"
    "Texts are read and printed in UTF-8.";

// Whether `name` is one of the arguments. The parser takes a subcommand only
// by its exact name, so only such a subcommand needs its options: defining
// every subcommand's took longer than a short check itself.
bool IsAmong(const char* name, const std::vector<std::string>& words)
{
    return std::find(words.begin() + 1, words.end(), name) != words.end();
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareConsole();
    const std::vector<std::string> words = Utf8Arguments(argc, argv);
    std::vector<const char*> utf8Argv;
    for (const std::string& word : words)
        utf8Argv.push_back(word.c_str());
    CLI::App app("Tolvane: prepares salary-payment files for the bank", "tolvane-cli");
    app.footer(kExitStatusHelp);
    // The options are the "--" ones on every system: on Windows a path from
    // the drive's root ("/pay/a.txt") is a file, not a "/" option.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);

    std::vector<std::pair<CLI::App*, std::function<int()>>> actions;
    for (const Command& command : AllCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.summary);
        sub->footer(std::string("Example:\n  ") + command.example + "\n\n" + kExitStatusHelp);
        if (IsAmong(command.name, words))
            actions.emplace_back(sub, command.define(*sub));
    }

    try {
        app.parse(static_cast<int>(utf8Argv.size()), utf8Argv.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kDone : kTrouble;
    }
    for (const auto& [sub, action] : actions) {
        if (!sub->parsed())
            continue;
        try {
            return action();
        } catch (const std::exception& e) {
            std::cerr << "tolvane-cli: " << e.what() << "\n";
            return kTrouble;
        }
    }
    return kTrouble;
}
