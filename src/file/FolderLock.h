#pragma once

#include <string>

#include "base/Result.h"

namespace tolvane {

// An advisory lock on a folder, held by every writer of ours that replaces
// files in it, so two writers of one name take turns instead of mixing
// their files. It lives on a lock file in the folder, which each holder
// removes again when it lets go.
class FolderLock {
public:
    // Waits for the lock on `folder`; check Status() before writing.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Why the lock file could not be made or locked (a Write error).
    const Result<void>& Status() const { return m_status; }
    // False where the file system keeps no locks: the write goes on alone,
    // and nothing in the folder may be taken for a dead writer's.
    bool Held() const { return m_fd >= 0; }

private:
    std::string m_path;
    int m_fd = -1;
    Result<void> m_status;
};

// The lock file's name inside the folder.
inline constexpr const char* kFolderLockName = ".tolvane.lock";

}  // namespace tolvane
