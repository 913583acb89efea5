#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tolvane {

// The new bytes of a file, written beside it under a temporary name of ours
// and put in place by a rename, so that the file either keeps its earlier
// bytes or holds all of the new ones. The temporary name is short whatever
// the file's own name, so it never makes a legal name too long.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();  // removes the temporary file unless it was put in place
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes `bytes` to a new temporary file in `path`'s folder and waits
    // until they are on disk. A new file gets the permissions the umask
    // leaves of 0666; an earlier regular file at `path` passes on its own
    // read, write and execute bits (never a link's target's, and never the
    // set-ID bits).
    [[nodiscard]] Result<void> Write(const std::string& path, std::string_view bytes);

    // Write in two halves, so that several files can be on their way to the
    // disk at once: Start writes the bytes and sets them going to the disk,
    // Finish waits until they are there. Only a finished file is put in place.
    [[nodiscard]] Result<void> Start(const std::string& path, std::string_view bytes);
    [[nodiscard]] Result<void> Finish();

    // Renames the temporary file to the path given to Write.
    [[nodiscard]] Result<void> PutInPlace();

private:
    void Discard();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;  // the temporary file between Start and Finish
};

// Whether `name` (a name inside a folder) is one StagedFile makes.
[[nodiscard]] bool IsStagedFileName(std::string_view name);

// Removes the temporary files a StagedFile left in `folder` when its writer
// was killed; anything else is left alone. Call it only while holding the
// folder's FolderLock, so that no running writer's file is taken.
void RemoveStaleStagedFiles(const std::string& folder);

// Waits until the names changed in `folder` are on disk.
void SyncFolder(const std::string& folder);

// Why a file cannot be written at `path`, found before anything is written:
// EISDIR for a folder, NotAFile for a FIFO, a device or a socket, and what
// looking the path up says (ENAMETOOLONG, ENOTDIR, EACCES, ...). Success for
// a missing file, a regular file or a link, which are replaced.
[[nodiscard]] Result<void> CheckReplaceable(const std::string& path);

}  // namespace tolvane
