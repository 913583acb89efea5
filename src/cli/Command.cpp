#include "cli/Command.h"

#include <array>

namespace tolvane::cli {

std::span<const Command> AllCommands()
{
    static const std::array<Command, 8> commands = {{
        {"check", "Check a payroll source file and show its totals and messages",
            "tolvane-cli check pay.xlsx --sheet 工资表 --json", DefineCheck},
        {"preview", "Show every record of a payroll source as it is read, with its messages, then the check",
            "tolvane-cli preview pay.txt", DefinePreview},
        {"encrypt", "Check a payroll source file and, when it passes, write the encrypted file and the form",
            "tolvane-cli encrypt pay.txt --unit 123461789 --name 某某公司 --out-dir out/", DefineEncrypt},
        {"verify", "Verify an encrypted payroll file against a unit number and a verification code",
            "tolvane-cli verify out/I00001234ZIRA250620240930.DAT --unit 123461789 --code 04207",
            DefineVerify},
        {"show", "Show the header and the records of an encrypted payroll file that verifies",
            "tolvane-cli show out/I00001234ZIRA250620240930.DAT --unit 123461789 --code 04207", DefineShow},
        {"compare", "Compare a payroll with the previous one, account by account",
            "tolvane-cli compare out/I00001234ZIRA250520240930.DAT pay.txt --prev-unit 123461789 --prev-code "
            "04207",
            DefineCompare},
        {"form-pdf", "Render a counter application form (.txt) as a one-page A4 PDF",
            "tolvane-cli form-pdf out/I00001234ZIRA250620240930.txt form.pdf", DefineFormPdf},
        {"history", "List the encrypted files written, newest first, from the ledger",
            "tolvane-cli history --unit 123461789 --month 2027-01", DefineHistory},
    }};
    return commands;
}

}  // namespace tolvane::cli
