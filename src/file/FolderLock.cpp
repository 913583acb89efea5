#include "file/FolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

bool KeepsNoLocks(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) : m_path(folder + "/" + kFolderLockName)
{
    auto fail = [this](int code) { m_status = Error {ErrorKind::Write, code}; };
    // The holder before us removes the file we may be waiting on; the lock
    // counts only on the file that still stands at the path.
    for (;;) {
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            fail(errno);
            return;
        }
        struct stat opened { };
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            fail(EEXIST);
            return;
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int code = errno;
            ::close(fd);
            if (!KeepsNoLocks(code))
                fail(code);
            return;
        }
        struct stat current { };
        if (::lstat(m_path.c_str(), &current) == 0 && opened.st_dev == current.st_dev &&
            opened.st_ino == current.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

FolderLock::~FolderLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so a waiter that wakes on it sees it is gone.
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

}  // namespace tolvane
