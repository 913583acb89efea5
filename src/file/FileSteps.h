#pragma once

#include <functional>
#include <string>

#include "base/Result.h"

namespace tolvane {

// The points at which a replacing write can be cut off: a crash or a kill
// between two of them must leave the folder in a state the next write
// repairs. Tests stop a child process at each of them.
enum class FileStep {
    Locked,          // the folder's lock is held
    WritingTemp,     // about to write the bytes of `path`'s temporary file
    TempWritten,     // that temporary file is complete and on disk
    RemovingOld,     // about to remove the earlier `path`
    PuttingInPlace,  // about to rename the temporary file to `path`
    InPlace,         // `path` holds its new bytes
};

// Called at every step with the file it concerns; a nonzero result is taken
// as the errno of a failure at that step. Tests only: the program sets none.
using FileStepHook = std::function<int(FileStep step, const std::string& path)>;
void SetFileStepHook(FileStepHook hook);

// Runs the hook, if any: a Write failure with the errno it asks for, or success.
[[nodiscard]] Result<void> ReachFileStep(FileStep step, const std::string& path);

}  // namespace tolvane
