#pragma once

#include <string>

#include "file/FileSteps.h"
#include "file/PathText.h"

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
                return reached == step && SamePlace(file, path) ? code : 0;
            });
    }
    ~FileStepFault() { tolvane::SetFileStepHook({}); }
    FileStepFault(const FileStepFault&) = delete;
    FileStepFault& operator=(const FileStepFault&) = delete;

private:
    // A Windows path may reach the file layer with '/' and '\\' mixed.
    static bool SamePlace(const std::string& file, const std::string& path)
    {
#ifdef _WIN32
        return PathFromUtf8(file).lexically_normal() == PathFromUtf8(path).lexically_normal();
#else
        return file == path;
#endif
    }
};

}  // namespace tolvane::test
