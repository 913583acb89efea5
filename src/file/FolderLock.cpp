#include "file/FolderLock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

// A list longer than this was not written by us; the rest of it is ignored.
constexpr size_t kMaxNotedBytes = 64 * 1024;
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
    : m_folder(folder), m_path(folder + "/" + kFolderLockName)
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

Result<void> FolderLock::Note(std::string_view name)
{
    if (m_fd < 0)
        return {};
    const std::string line = std::string(name) + "\n";
    if (::lseek(m_fd, 0, SEEK_END) < 0)
        return Error {ErrorKind::Write, errno};
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t put = ::write(m_fd, line.data() + done, line.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Error {ErrorKind::Write, errno};
        done += static_cast<size_t>(put);
    }
    return {};
}

std::vector<std::string> FolderLock::Noted() const
{
    std::vector<std::string> names;
    if (m_fd < 0)
        return names;
    std::string bytes(kMaxNotedBytes, '\0');
    const ssize_t got = ::pread(m_fd, bytes.data(), bytes.size(), 0);
    if (got <= 0)
        return names;
    bytes.resize(static_cast<size_t>(got));
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            break;  // a line its writer did not finish names nothing it made
        if (end > start)
            names.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void FolderLock::Forget()
{
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0)
        return;  // the list stays; what it names is gone, so it does no harm
}

}  // namespace tolvane
