#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "file/NativeFile.h"

namespace tolvane {

// How long a writer waits for another program to let go of a folder: long
// enough for any write of ours, short enough that a stuck one is told.
inline constexpr std::chrono::milliseconds kFolderLockWait {5000};

// An advisory lock on a folder, held by every writer of ours that replaces
// files in it, so two writers of one name take turns instead of mixing
// their files. It lives on a lock file in the folder, which each holder
// removes again when it lets go. The lock file also lists the temporary
// files its holder makes: a writer that is killed leaves the file with its
// list, and the next holder removes exactly what is listed.
class FolderLock {
public:
    // Waits up to `wait` for the lock on `folder`; check Status() before
    // writing. A lock still held after the wait fails as FolderBusy; a lock
    // path taken by a folder, a FIFO or a link fails as LockInTheWay.
    explicit FolderLock(const std::string& folder, std::chrono::milliseconds wait = kFolderLockWait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Why the lock file could not be made or locked.
    const Result<void>& Status() const { return m_status; }
    // False where the file system keeps no locks: the write goes on alone,
    // and nothing in the folder may be taken for a dead writer's.
    bool Held() const { return m_handle != kNoHandle; }
    const std::string& Folder() const { return m_folder; }

    // Adds `name` (a temporary file about to be made in the folder) to the
    // lock file's list; nothing when the lock is not held.
    [[nodiscard]] Result<void> Note(std::string_view name);
    // The names on the list: what a killed holder left, before Forget().
    std::vector<std::string> Noted() const;
    // Empties the list, once what it names is gone.
    void Forget();

private:
    std::string m_folder;
    std::string m_path;
    NativeHandle m_handle = kNoHandle;
    Result<void> m_status;
};

// The lock file's name inside the folder.
inline constexpr const char* kFolderLockName = ".tolvane.lock";

}  // namespace tolvane
