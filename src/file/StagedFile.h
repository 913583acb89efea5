#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "file/NativeFile.h"

namespace tolvane {

class FolderLock;

// The new bytes of a file, written beside it under a temporary name of ours
// and put in place by a rename, so that the file either keeps its earlier
// bytes or holds all of the new ones. The temporary name is short whatever
// the file's own name, so it never makes a legal name too long. Each
// temporary name goes on the folder lock's list before the file is made, so
// that what a killed writer leaves is known for ours.
class StagedFile {
public:
    // `lock` is the held lock of the folder the file goes to; it outlives this.
    explicit StagedFile(FolderLock& lock) : m_lock(lock) { }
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

    FolderLock& m_lock;
    std::string m_path;
    std::string m_tempPath;
    NativeHandle m_handle = kNoHandle;  // the temporary file between Start and Finish
};

// Whether `name` (a name inside a folder) is one StagedFile makes.
[[nodiscard]] bool IsStagedFileName(std::string_view name);

// Removes from `folder` those of `names` that are temporary files of ours
// (a name StagedFile makes, a regular file); anything else is left alone.
void RemoveStagedFiles(const std::string& folder, const std::vector<std::string>& names);

// Removes the temporary files a killed writer left in the locked folder, as
// its lock file lists them, and empties the list. A file that only looks
// like one of ours, never listed, stays. Only while `lock` is held, so that
// no running writer's file is taken.
void RemoveStaleStagedFiles(FolderLock& lock);

// Waits until the names changed in `folder` are on disk.
void SyncFolder(const std::string& folder);

// Why a file cannot be written at `path`, found before anything is written:
// EISDIR for a folder, NotAFile for a FIFO, a device or a socket, and what
// looking the path up says (ENAMETOOLONG, ENOTDIR, EACCES, ...). Success for
// a missing file, a regular file or a link, which are replaced.
[[nodiscard]] Result<void> CheckReplaceable(const std::string& path);

}  // namespace tolvane
