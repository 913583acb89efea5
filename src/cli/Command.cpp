#include "cli/Command.h"

#include <array>

namespace tolvane::cli {

std::span<const Command> AllCommands()
{
    static const std::array<Command, 4> commands = {{
        {"check", "Check a payroll source file and show its totals and messages",
            "tolvane-cli check pay.xlsx --sheet 工资表 --json", DefineCheck},
        {"preview", "Show every record of a payroll source as it is read, with its messages, then the check",
            "tolvane-cli preview pay.txt", DefinePreview},
        {"encrypt", "Check a payroll source file and, when it passes, write the encrypted file and the form",
            "tolvane-cli encrypt pay.txt --unit 123461789 --name 某某公司 --out-dir out/", DefineEncrypt},
        {"verify", "Verify an encrypted payroll file against a unit number and a verification code",
            "tolvane-cli verify out/I00001234ZIRA250620240930.DAT --unit 123461789 --code 04207", DefineVerify},
    }};
    return commands;
}

}  // namespace tolvane::cli
