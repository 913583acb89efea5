#include "file/FolderLock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/PathText.h"

namespace tolvane {

namespace {

constexpr std::chrono::milliseconds kRetryPause {20};

bool KeepsNoLocks(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS;
}

// What stands at the lock path instead of a file, as LockInTheWay.
Error InTheWay(mode_t mode)
{
    if (S_ISDIR(mode))
        return {ErrorKind::LockInTheWay, EISDIR};
    if (S_ISFIFO(mode))
        return {ErrorKind::LockInTheWay, ENXIO};
    return {ErrorKind::LockInTheWay, 0};
}

// Takes the lock on `fd`, trying again until `deadline`.
int LockBy(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int code = errno;
        if (code == EINTR)
            continue;
        if (code != EWOULDBLOCK)
            return code;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait)
    : m_folder(folder), m_path(PathInFolder(folder, kFolderLockName))
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto fail = [this](Error error) { m_status = error; };
    // The holder before us removes the file we may be waiting on; the lock
    // counts only on the file that still stands at the path.
    for (;;) {
        // Looked at first, so that a FIFO or a device is never opened.
        struct stat before { };
        if (::lstat(m_path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            fail(InTheWay(before.st_mode));
            return;
        }
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            const int code = errno;
            struct stat now { };
            if (::lstat(m_path.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
                fail(InTheWay(now.st_mode));
            else
                fail({ErrorKind::Write, code});
            return;
        }
        struct stat opened { };
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            fail(InTheWay(opened.st_mode));
            return;
        }
        if (const int code = LockBy(fd, deadline); code != 0) {
            ::close(fd);
            if (code == EWOULDBLOCK)
                fail({ErrorKind::FolderBusy, 0});
            else if (!KeepsNoLocks(code))
                fail({ErrorKind::Write, code});
            return;
        }
        struct stat current { };
        if (::lstat(m_path.c_str(), &current) == 0 && opened.st_dev == current.st_dev &&
            opened.st_ino == current.st_ino) {
            m_handle = fd;
            return;
        }
        ::close(fd);
    }
}

FolderLock::~FolderLock()
{
    if (!Held())
        return;
    // Removed while still held, so a waiter that wakes on it sees it is gone.
    ::unlink(m_path.c_str());
    ::close(static_cast<int>(m_handle));
}

}  // namespace tolvane
