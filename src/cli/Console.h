#pragma once

#include <string>
#include <vector>

namespace tolvane::cli {

// The command line as UTF-8 words: argv itself on POSIX; on Windows the
// wide command line, since argv there is in the ANSI code page and loses
// every character outside it.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes the console take UTF-8 and the standard streams pass bytes as they
// are (no CR added before LF on Windows). Nothing on POSIX.
void PrepareConsole();

}  // namespace tolvane::cli
