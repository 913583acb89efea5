#include "file/NativeFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/FolderOf.h"
#include "file/PathText.h"

namespace tolvane {

namespace {

int Fd(NativeHandle handle)
{
    return static_cast<int>(handle);
}

PathKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::Regular;
    if (S_ISDIR(mode))
        return PathKind::Folder;
    if (S_ISLNK(mode))
        return PathKind::Link;
    if (S_ISFIFO(mode))
        return PathKind::Fifo;
    return PathKind::Other;
}

Error WriteError(int code)
{
    return {ErrorKind::Write, code};
}

}  // namespace

Result<PathKind> KindAt(const std::string& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return PathKind::Missing;
        return Error {ErrorKind::Read, errno};
    }
    return KindOf(info.st_mode);
}

Result<NativeHandle> OpenRegularForReading(const std::string& path, uint64_t& size)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
    // come; what is not a regular file is refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Error {ErrorKind::Read, errno};
    auto fail = [fd](Error error) {
        ::close(fd);
        return error;
    };
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return fail({ErrorKind::Read, errno});
    if (S_ISDIR(info.st_mode))
        return fail({ErrorKind::Read, EISDIR});
    if (!S_ISREG(info.st_mode))
        return fail({ErrorKind::NotAFile});
    // A regular file never blocks; reading it the usual way keeps EAGAIN out.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail({ErrorKind::Read, errno});
    size = static_cast<uint64_t>(info.st_size);
    return NativeHandle {fd};
}

void CloseNative(NativeHandle handle)
{
    if (handle != kNoHandle)
        ::close(Fd(handle));
}

namespace {

// Reads until `size` bytes or the end, through `read(at, count)` for the
// next `count` bytes `at` bytes in; a signal's interruption is retried.
template <typename Read> Result<size_t> ReadFully(char* into, size_t size, Read read)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(into + done, size - done, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error {ErrorKind::Read, errno};
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace

Result<size_t> ReadNative(NativeHandle handle, char* into, size_t size)
{
    return ReadFully(
        into, size, [&](char* at, size_t count, size_t) { return ::read(Fd(handle), at, count); });
}

Result<size_t> ReadNativeAt(NativeHandle handle, uint64_t offset, char* into, size_t size)
{
    return ReadFully(into, size, [&](char* at, size_t count, size_t done) {
        return ::pread(Fd(handle), at, count, static_cast<off_t>(offset + done));
    });
}

bool RewindNative(NativeHandle handle)
{
    return ::lseek(Fd(handle), 0, SEEK_SET) == 0;
}

Result<void> AppendNative(NativeHandle handle, std::string_view bytes)
{
    if (::lseek(Fd(handle), 0, SEEK_END) < 0)
        return WriteError(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(Fd(handle), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return WriteError(errno);
        done += static_cast<size_t>(put);
    }
    return {};
}

bool EmptyNative(NativeHandle handle)
{
    return ::ftruncate(Fd(handle), 0) == 0;
}

Result<NativeHandle> CreateNewFile(const std::string& path, const std::string& like)
{
    // Created with 0666 so the kernel applies the umask, as for any new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return WriteError(errno);
    // lstat: a link at `like` is replaced by the file, and its target's
    // permissions (a set-user-ID program's, say) must not come with it.
    struct stat earlier { };
    if (::lstat(like.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
        ::fchmod(fd, earlier.st_mode & 0777);
    return NativeHandle {fd};
}

bool MakeOwnerOnlyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        return ::close(fd) == 0;
    std::error_code error;
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace | std::filesystem::perm_options::nofollow, error);
    return !error;
}

Result<void> WriteAndStartFlush(NativeHandle handle, std::string_view bytes)
{
    const int fd = Fd(handle);
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return WriteError(errno);
        }
        data += put;
        left -= static_cast<size_t>(put);
    }
    // Only a hint: the bytes leave for the disk now, while the caller goes on,
    // and the fsync is what waits for them. Files started one after the
    // other get their blocks in the same journal transaction, so the first
    // fsync's commit carries the others' too.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return {};
}

Result<void> FlushAndClose(NativeHandle handle)
{
    Result<void> written;
    if (::fsync(Fd(handle)) != 0)
        written = WriteError(errno);
    if (::close(Fd(handle)) != 0 && written)
        written = WriteError(errno);
    return written;
}

Result<void> RenameOver(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return WriteError(errno);
    return {};
}

Result<void> RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return WriteError(errno);
    return {};
}

void RemoveRegularFiles(const std::string& folder, const std::vector<std::string>& names)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const std::string& name : names) {
        struct stat info { };
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::close(dirFd);
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool IsDiskFull(int code)
{
    return code == ENOSPC || code == EDQUOT;
}

void FillRandom(unsigned char* into, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::getrandom(into + got, size - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (errno != EINTR)
            break;
    }
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info { };
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::string ResolvedPath(const std::string& path)
{
    struct Freer {
        void operator()(char* p) const { std::free(p); }
    };
    if (std::unique_ptr<char, Freer> whole {::realpath(path.c_str(), nullptr)})
        return whole.get();
    const std::string folder = FolderOf(path);
    std::unique_ptr<char, Freer> resolved {::realpath(folder.c_str(), nullptr)};
    if (!resolved)
        return {};
    return std::string(resolved.get()) + "/" + std::string(FileNamePart(path));
}

}  // namespace tolvane
