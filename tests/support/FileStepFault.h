#pragma once

#include <string>

#include "file/FileSteps.h"

namespace tolvane::test {

// Makes one step of the file layer fail with `code` for the file at `path`
// while it lives: the way to reach a failure that a real disk gives only
// rarely, such as a rename that fails after the first file is in place.
class FileStepFault {
public:
    FileStepFault(tolvane::FileStep step, std::string path, int code)
    {
        tolvane::SetFileStepHook(
            [step, path = std::move(path), code](tolvane::FileStep reached, const std::string& file) {
                return reached == step && file == path ? code : 0;
            });
    }
    ~FileStepFault() { tolvane::SetFileStepHook({}); }
    FileStepFault(const FileStepFault&) = delete;
    FileStepFault& operator=(const FileStepFault&) = delete;
};

}  // namespace tolvane::test
