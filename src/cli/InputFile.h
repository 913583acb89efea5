#pragma once

#include <string>

namespace tolvane::cli {

// Whether the file a command line names can be read; when not, says so on
// standard error, `what` naming the file's role ("the encrypted file") and
// the system's reason after the path.
bool CheckInputFile(const std::string& path, const char* what);

}  // namespace tolvane::cli
