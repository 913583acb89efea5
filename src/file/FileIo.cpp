#include "file/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

std::string FileError::Describe() const
{
    return std::strerror(code);
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

void SetError(FileError* error, int code)
{
    if (error)
        error->code = code;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, FileError* error, uint64_t maxBytes)
{
    SetError(error, 0);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        SetError(error, errno);
        return std::nullopt;
    }
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0) {
        SetError(error, errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        SetError(error, EISDIR);
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxBytes) {
        SetError(error, EFBIG);
        return std::nullopt;
    }
    std::string bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            SetError(error, EFBIG);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool CanOpenForReading(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat info { };
    return ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FileError WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return {ENOENT};
    struct stat target { };
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return {EISDIR};

    std::string temp = path + ".XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return {errno};
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    bool existed = ::stat(path.c_str(), &target) == 0;
    ::fchmod(fd.get(), existed ? (target.st_mode & 07777) : 0644);

    auto fail = [&](int code) {
        ::unlink(temp.c_str());
        return FileError {code};
    };
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t put = ::write(fd.get(), data, left);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += put;
        left -= static_cast<size_t>(put);
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

}  // namespace tolvane
