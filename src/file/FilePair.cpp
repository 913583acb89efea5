#include "file/FilePair.h"

#include "file/FileSteps.h"
#include "file/FolderLock.h"
#include "file/FolderOf.h"
#include "file/NativeFile.h"
#include "file/OutputTarget.h"
#include "file/StagedFile.h"

namespace tolvane {

namespace {

PairWrite Failed(const std::string& path, Result<void> status)
{
    PairWrite result;
    result.status = std::move(status);
    result.failedPath = path;
    return result;
}

}  // namespace

PairWrite ReplaceFilePair(const std::string& mainPath, std::string_view mainBytes,
    const std::string& companionPath, std::string_view companionBytes)
{
    for (const std::string* path : {&mainPath, &companionPath})
        if (HasReservedFileName(*path))
            return Failed(*path, Error {ErrorKind::ReservedName});
    for (const std::string* path : {&mainPath, &companionPath})
        if (Result<void> problem = CheckReplaceable(*path); !problem)
            return Failed(*path, std::move(problem));

    const std::string folder = FolderOf(mainPath);
    FolderLock lock(folder);
    if (!lock.Status())
        return Failed(mainPath, lock.Status());
    RemoveStaleStagedFiles(lock);
    if (Result<void> reached = ReachFileStep(FileStep::Locked, mainPath); !reached)
        return Failed(mainPath, std::move(reached));

    // Both files go to the disk together and are waited for one after the
    // other: the wait for the first mostly covers the second.
    StagedFile main(lock);
    if (Result<void> started = main.Start(mainPath, mainBytes); !started)
        return Failed(mainPath, std::move(started));
    StagedFile companion(lock);
    if (Result<void> started = companion.Start(companionPath, companionBytes); !started)
        return Failed(companionPath, std::move(started));
    if (Result<void> written = main.Finish(); !written)
        return Failed(mainPath, std::move(written));
    if (Result<void> written = companion.Finish(); !written)
        return Failed(companionPath, std::move(written));

    // From here on the earlier pair goes: its companion first, so that it
    // never stands beside the new main file.
    if (Result<void> reached = ReachFileStep(FileStep::RemovingOld, companionPath); !reached)
        return Failed(companionPath, std::move(reached));
    if (Result<void> removed = RemoveFile(companionPath); !removed)
        return Failed(companionPath, std::move(removed));
    if (Result<void> placed = main.PutInPlace(); !placed)
        return Failed(mainPath, std::move(placed));

    PairWrite result;
    result.mainPlaced = true;
    if (Result<void> placed = companion.PutInPlace(); !placed) {
        result.status = std::move(placed);
        result.failedPath = companionPath;
    } else {
        result.companionPlaced = true;
    }
    SyncFolder(folder);
    return result;
}

}  // namespace tolvane
