#include "file/StagedFile.h"

#include <cerrno>
#include <utility>

#include "file/FileSteps.h"
#include "file/FolderLock.h"
#include "file/FolderOf.h"
#include "file/PathText.h"

namespace tolvane {

namespace {

constexpr std::string_view kStagedPrefix = ".tolvane-";
constexpr std::string_view kStagedSuffix = ".tmp";
constexpr size_t kStagedRandomBytes = 8;
constexpr std::string_view kNameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomStagedName()
{
    unsigned char random[kStagedRandomBytes] = {};
    FillRandom(random, sizeof random);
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

}  // namespace

StagedFile::~StagedFile()
{
    Discard();
}

void StagedFile::Discard()
{
    CloseNative(m_handle);
    m_handle = kNoHandle;
    if (!m_tempPath.empty())
        (void)RemoveFile(m_tempPath);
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
    for (int attempt = 0; attempt < 100 && m_handle == kNoHandle; ++attempt) {
        const std::string name = RandomStagedName();
        if (Result<void> noted = m_lock.Note(name); !noted)
            return noted;
        m_tempPath = PathInFolder(folder, name);
        Result<NativeHandle> made = CreateNewFile(m_tempPath, path);
        if (made) {
            m_handle = *made;
        } else if (made.error().code != EEXIST) {
            m_tempPath.clear();
            return made.error();
        }
    }
    if (m_handle == kNoHandle) {
        m_tempPath.clear();
        return WriteError(EEXIST);
    }

    Result<void> written = ReachFileStep(FileStep::WritingTemp, path);
    if (written)
        written = WriteAndStartFlush(m_handle, bytes);
    if (!written) {
        Discard();
        return written;
    }
    return {};
}

Result<void> StagedFile::Finish()
{
    if (m_handle == kNoHandle)
        return WriteError(EBADF);
    Result<void> written = FlushAndClose(std::exchange(m_handle, kNoHandle));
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
    if (m_handle != kNoHandle)
        return WriteError(EBUSY);  // started, not yet on disk
    if (Result<void> reached = ReachFileStep(FileStep::PuttingInPlace, m_path); !reached)
        return reached;
    if (Result<void> renamed = RenameOver(m_tempPath, m_path); !renamed)
        return renamed;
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
    // Only files of ours: never a folder or a link that happens to match.
    std::vector<std::string> ours;
    for (const std::string& name : names)
        if (IsStagedFileName(name))
            ours.push_back(name);
    if (!ours.empty())
        RemoveRegularFiles(folder, ours);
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

Result<void> CheckReplaceable(const std::string& path)
{
    if (path.empty())
        return WriteError(ENOENT);
    const Result<PathKind> kind = KindAt(path);
    if (!kind)
        return WriteError(kind.error().code);
    switch (*kind) {
    case PathKind::Folder:
        return WriteError(EISDIR);
    // A FIFO or a device node is not ours to replace by a file.
    case PathKind::Fifo:
    case PathKind::Other:
        return Error {ErrorKind::NotAFile};
    case PathKind::Missing:
    case PathKind::Regular:
    case PathKind::Link:
        break;
    }
    return {};
}

}  // namespace tolvane
