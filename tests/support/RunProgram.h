#pragma once

#include <string>
#include <vector>

namespace tolvane::test {

// What a program that ran to its end left: its exit status (-1 when it could
// not be started or did not exit by itself) and what it wrote on each stream.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`, each handed over as it is (no shell reads
// them), in `folder` (the caller's own when empty), with `input` on its
// standard input; waits for it to end. Paths and arguments are UTF-8.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& folder = {}, const std::string& input = {});

// The words of `line`, split at spaces; a part in single quotes is kept whole
// without them ("check 'a b.txt' --json" is three words).
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace tolvane::test
