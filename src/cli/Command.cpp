#include "cli/Command.h"

#include <array>

namespace tolvane::cli {

std::span<const Command> AllCommands()
{
    static const std::array<Command, 4> commands = {{
        {"check", "Check a payroll source file and show its totals and messages", DefineCheck},
        {"preview", "Show every record of a payroll source as it is read, with its messages, then the check",
            DefinePreview},
        {"encrypt", "Check a payroll source file and, when it passes, write the encrypted file and the form",
            DefineEncrypt},
        {"verify", "Verify an encrypted payroll file against a unit number and a verification code",
            DefineVerify},
    }};
    return commands;
}

}  // namespace tolvane::cli
