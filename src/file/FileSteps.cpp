#include "file/FileSteps.h"

#include <utility>

namespace tolvane {

namespace {

FileStepHook& Hook()
{
    static FileStepHook hook;
    return hook;
}

}  // namespace

void SetFileStepHook(FileStepHook hook)
{
    Hook() = std::move(hook);
}

Result<void> ReachFileStep(FileStep step, const std::string& path)
{
    const FileStepHook& hook = Hook();
    if (const int code = hook ? hook(step, path) : 0)
        return Error {ErrorKind::Write, code};
    return {};
}

}  // namespace tolvane
