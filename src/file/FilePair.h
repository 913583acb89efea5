#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tolvane {

// How a pair write ended: which file stopped it and why, and which files
// stand with their new bytes.
struct PairWrite {
    Result<void> status;
    std::string failedPath;  // the file the failure concerns; empty on success
    bool mainPlaced = false;
    bool companionPlaced = false;
};

// Replaces a file and a companion that describes it, both in one folder, so
// that no crash, kill or second writer ever leaves the companion beside a
// main file it does not describe. Under the folder's lock both are written in
// full to temporary files first; then the earlier companion is removed, the
// main file renamed into place, and the companion after it. A failure before
// the renames leaves both earlier files as they were; only a failing last
// rename leaves the new main file without a companion.
[[nodiscard]] PairWrite ReplaceFilePair(const std::string& mainPath, std::string_view mainBytes,
    const std::string& companionPath, std::string_view companionBytes);

}  // namespace tolvane
