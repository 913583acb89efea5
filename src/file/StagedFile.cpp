#include "file/StagedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/FileSteps.h"
#include "file/FolderLock.h"
#include "file/FolderOf.h"

namespace tolvane {

namespace {

constexpr std::string_view kStagedPrefix = ".tolvane-";
constexpr std::string_view kStagedSuffix = ".tmp";
constexpr size_t kStagedRandomBytes = 8;
constexpr std::string_view kNameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomStagedName()
{
    unsigned char random[kStagedRandomBytes] = {};
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (errno != EINTR)
            break;
    }
    std::string name(kStagedPrefix);
    for (unsigned char byte : random)
        name += kNameAlphabet[byte % kNameAlphabet.size()];
    name += kStagedSuffix;
    return name;
}

bool IsNameCharacter(char c)
{
    return kNameAlphabet.find(c) != std::string_view::npos;
}

Error WriteError(int code)
{
    return {ErrorKind::Write, code};
}

Result<void> WriteAll(int fd, std::string_view bytes)
{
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
    return {};
}

}  // namespace

StagedFile::~StagedFile()
{
    Discard();
}

void StagedFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

Result<void> StagedFile::Write(const std::string& path, std::string_view bytes)
{
    if (Result<void> started = Start(path, bytes); !started)
        return started;
    return Finish();
}

Result<void> StagedFile::Start(const std::string& path, std::string_view bytes)
{
    m_path = path;
    const std::string folder = FolderOf(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string name = RandomStagedName();
        if (Result<void> noted = m_lock.Note(name); !noted)
            return noted;
        m_tempPath = folder + "/" + name;
        // Created with 0666 so the kernel applies the umask, as for any new file.
        fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int code = errno;
            m_tempPath.clear();
            return WriteError(code);
        }
    }
    if (fd < 0) {
        m_tempPath.clear();
        return WriteError(EEXIST);
    }
    m_fd = fd;
    // lstat: a link at the path is replaced by the file, and its target's
    // permissions (a set-user-ID program's, say) must not come with it.
    struct stat earlier { };
    if (::lstat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
        ::fchmod(fd, earlier.st_mode & 0777);

    Result<void> written = ReachFileStep(FileStep::WritingTemp, path);
    if (written)
        written = WriteAll(fd, bytes);
    if (!written) {
        Discard();
        return written;
    }
    // Only a hint: the bytes leave for the disk now, while the caller goes on,
    // and Finish's fsync is what waits for them. Files started one after the
    // other get their blocks in the same journal transaction, so the first
    // fsync's commit carries the others' too.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return {};
}

Result<void> StagedFile::Finish()
{
    if (m_fd < 0)
        return WriteError(EBADF);
    Result<void> written;
    if (::fsync(m_fd) != 0)
        written = WriteError(errno);
    if (::close(m_fd) != 0 && written)
        written = WriteError(errno);
    m_fd = -1;
    if (written)
        written = ReachFileStep(FileStep::TempWritten, m_path);
    if (!written)
        Discard();
    return written;
}

Result<void> StagedFile::PutInPlace()
{
    if (m_tempPath.empty())
        return WriteError(ENOENT);
    if (m_fd >= 0)
        return WriteError(EBUSY);  // started, not yet on disk
    if (Result<void> reached = ReachFileStep(FileStep::PuttingInPlace, m_path); !reached)
        return reached;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        return WriteError(errno);
    m_tempPath.clear();
    return ReachFileStep(FileStep::InPlace, m_path);
}

bool IsStagedFileName(std::string_view name)
{
    if (name.size() != kStagedPrefix.size() + kStagedRandomBytes + kStagedSuffix.size() ||
        !name.starts_with(kStagedPrefix) || !name.ends_with(kStagedSuffix))
        return false;
    const std::string_view random = name.substr(kStagedPrefix.size(), kStagedRandomBytes);
    for (char c : random)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

void RemoveStagedFiles(const std::string& folder, const std::vector<std::string>& names)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const std::string& name : names) {
        if (!IsStagedFileName(name))
            continue;
        // Only files of ours: never a folder or a link that happens to match.
        struct stat info { };
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::close(dirFd);
}

void RemoveStaleStagedFiles(FolderLock& lock)
{
    if (!lock.Held())
        return;
    const std::vector<std::string> left = lock.Noted();
    if (left.empty())
        return;
    RemoveStagedFiles(lock.Folder(), left);
    lock.Forget();
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

Result<void> CheckReplaceable(const std::string& path)
{
    if (path.empty())
        return WriteError(ENOENT);
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return WriteError(errno);
    }
    if (S_ISDIR(info.st_mode))
        return WriteError(EISDIR);
    // A FIFO or a device node is not ours to replace by a file.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return Error {ErrorKind::NotAFile};
    return {};
}

}  // namespace tolvane
