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

int ReachFileStep(FileStep step, const std::string& path)
{
    const FileStepHook& hook = Hook();
    return hook ? hook(step, path) : 0;
}

}  // namespace tolvane
