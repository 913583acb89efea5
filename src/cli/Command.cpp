#include "cli/Command.h"

#include <array>

namespace tolvane::cli {

std::span<const Command> AllCommands()
{
    static const std::array<Command, 6> commands = {{
        {"check", "Check a payroll source file and show its totals and messages", DefineCheck},
        {"encrypt", "Check a payroll source file and, when it passes, write the encrypted file and the form",
            DefineEncrypt},
        {"verify", "Verify an encrypted payroll file against a unit number and a verification code",
            DefineVerify},
        {"show", "Show the header and the records of an encrypted payroll file that verifies", DefineShow},
        {"compare", "Compare a payroll with the previous one, account by account", DefineCompare},
        {"form-pdf", "Render a counter application form (.txt) as a one-page A4 PDF", DefineFormPdf},
    }};
    return commands;
}

}  // namespace tolvane::cli
