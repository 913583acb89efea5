#pragma once

#include <string>
#include <vector>

namespace tolvane::cli {

// The path of the helper program `name` installed with this tool (beside it,
// or in ../libexec/tolvane/ on POSIX, with ".exe" on Windows); empty when
// there is none.
[[nodiscard]] std::string FindHelperProgram(const std::string& name);

// Runs `program` with `arguments` as they are (no shell sees them) and waits
// for it: its exit status, or an English reason it could not be run.
struct HelperOutcome {
    bool ran = false;
    int status = 0;
    std::string failure;
};
[[nodiscard]] HelperOutcome RunHelperProgram(
    const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tolvane::cli
