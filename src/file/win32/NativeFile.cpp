#include "file/NativeFile.h"

#include <algorithm>
#include <cerrno>

// <bcrypt.h> needs the types <windows.h> declares.
// clang-format off
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <bcrypt.h>
// clang-format on

#include "file/FolderOf.h"
#include "file/PathText.h"
#include "file/win32/Win32Error.h"

namespace tolvane {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ReadFile and WriteFile take a DWORD count; larger buffers go in pieces.
constexpr size_t kLargestCall = size_t {1} << 30;

std::wstring Wide(const std::string& path)
{
    return PathFromUtf8(path).native();
}

Error WriteFailure(DWORD error = ::GetLastError())
{
    return Win32Failure(ErrorKind::Write, error);
}

Error ReadFailure(DWORD error = ::GetLastError())
{
    return Win32Failure(ErrorKind::Read, error);
}

// A handle for asking about what a path names, opened without reading it.
HANDLE OpenToAsk(const std::string& path, bool followLinks)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return ::CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

Result<void> WriteEvery(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kLargestCall));
        DWORD put = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &put, nullptr))
            return WriteFailure();
        bytes.remove_prefix(put);
    }
    return {};
}

}  // namespace

int ErrnoOfWin32(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOSYS;
    default:
        return EIO;
    }
}

Result<PathKind> KindAt(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return PathKind::Missing;
        return ReadFailure(error);
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return PathKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    // A device ("NUL", "COM1") has attributes too; only a disk file is regular.
    const HANDLE handle = OpenToAsk(path, false);
    if (handle == INVALID_HANDLE_VALUE)
        return ReadFailure();
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (type == FILE_TYPE_PIPE)
        return PathKind::Fifo;
    return type == FILE_TYPE_DISK ? PathKind::Regular : PathKind::Other;
}

Result<NativeHandle> OpenRegularForReading(const std::string& path, uint64_t& size)
{
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Error {ErrorKind::Read, EISDIR};
    const HANDLE handle = ::CreateFileW(
        wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ReadFailure();
    LARGE_INTEGER length {};
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return Error {ErrorKind::NotAFile};
    }
    if (!::GetFileSizeEx(handle, &length)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        return ReadFailure(error);
    }
    size = static_cast<uint64_t>(length.QuadPart);
    return NativeOf(handle);
}

void CloseNative(NativeHandle handle)
{
    if (handle != kNoHandle)
        ::CloseHandle(HandleOf(handle));
}

Result<size_t> ReadNative(NativeHandle handle, char* into, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min(size - done, kLargestCall));
        DWORD got = 0;
        if (!::ReadFile(HandleOf(handle), into + done, chunk, &got, nullptr))
            return ReadFailure();
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

Result<size_t> ReadNativeAt(NativeHandle handle, uint64_t offset, char* into, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min(size - done, kLargestCall));
        const uint64_t at = offset + done;
        OVERLAPPED where {};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (!::ReadFile(HandleOf(handle), into + done, chunk, &got, &where)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            return ReadFailure(error);
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool RewindNative(NativeHandle handle)
{
    return ::SetFilePointerEx(HandleOf(handle), LARGE_INTEGER {}, nullptr, FILE_BEGIN) != 0;
}

Result<void> AppendNative(NativeHandle handle, std::string_view bytes)
{
    if (!::SetFilePointerEx(HandleOf(handle), LARGE_INTEGER {}, nullptr, FILE_END))
        return WriteFailure();
    return WriteEvery(HandleOf(handle), bytes);
}

bool EmptyNative(NativeHandle handle)
{
    return ::SetFilePointerEx(HandleOf(handle), LARGE_INTEGER {}, nullptr, FILE_BEGIN) &&
        ::SetEndOfFile(HandleOf(handle));
}

namespace {

// A protected access list on `like` (an owner-only file's) goes to the new
// file; MoveFileEx keeps a file's own list, so without this the file that
// replaces `like` would take the folder's inherited one instead.
void TakeProtectedAccessList(HANDLE file, const std::string& like)
{
    if (KindAt(like) != PathKind::Regular)
        return;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(Wide(like).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
            nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (list && ::GetSecurityDescriptorControl(descriptor, &control, &revision) &&
        (control & SE_DACL_PROTECTED))
        ::SetSecurityInfo(file, SE_FILE_OBJECT,
            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    ::LocalFree(descriptor);
}

}  // namespace

Result<NativeHandle> CreateNewFile(const std::string& path, const std::string& like)
{
    // The new file takes the folder's inherited permissions, as any new file
    // there would, unless `like` has a list of its own.
    const HANDLE handle =
        ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_DELETE,
            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return WriteFailure();
    TakeProtectedAccessList(handle, like);
    return NativeOf(handle);
}

bool MakeOwnerOnlyFile(const std::string& path)
{
    // A protected access list with the file's owner alone: nothing is
    // inherited from the folder.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes {sizeof attributes, descriptor, FALSE};
    const std::wstring wide = Wide(path);
    HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool made = file != INVALID_HANDLE_VALUE;
    if (made)
        made = CloseHandle(file) != 0;
    else if (GetLastError() == ERROR_FILE_EXISTS)
        made = SetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                   descriptor) != 0;
    LocalFree(descriptor);
    return made;
}

Result<void> WriteAndStartFlush(NativeHandle handle, std::string_view bytes)
{
    // Windows has no hint to start the write-back early; FlushAndClose waits.
    return WriteEvery(HandleOf(handle), bytes);
}

Result<void> FlushAndClose(NativeHandle handle)
{
    Result<void> written;
    if (!::FlushFileBuffers(HandleOf(handle)))
        written = WriteFailure();
    if (!::CloseHandle(HandleOf(handle)) && written)
        written = WriteFailure();
    return written;
}

Result<void> RenameOver(const std::string& from, const std::string& to)
{
    // WRITE_THROUGH returns only once the new name is on disk, which is what
    // a folder's fsync gives on POSIX.
    if (!::MoveFileExW(
            Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return WriteFailure();
    return {};
}

Result<void> RemoveFile(const std::string& path)
{
    if (!::DeleteFileW(Wide(path).c_str())) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return WriteFailure(error);
    }
    return {};
}

void RemoveRegularFiles(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const std::string path = PathInFolder(folder, name);
        if (KindAt(path) == PathKind::Regular)
            (void)RemoveFile(path);
    }
}

void SyncFolder(const std::string& folder)
{
    // Nothing to wait for: every rename was written through (RenameOver).
    (void)folder;
}

bool IsDiskFull(int code)
{
    // ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL both come as ENOSPC.
    return code == ENOSPC;
}

void FillRandom(unsigned char* into, size_t size)
{
    if (!BCRYPT_SUCCESS(
            ::BCryptGenRandom(nullptr, into, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        std::fill(into, into + size, static_cast<unsigned char>(0));
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    const HANDLE handle = OpenToAsk(path, true);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity {
        info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

namespace {

// The final path of what `path` names, links followed; empty when it is not there.
std::string FinalPath(const std::string& path)
{
    const HANDLE handle = OpenToAsk(path, true);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring text(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(
        handle, text.data(), static_cast<DWORD>(text.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= text.size()) {
        text.resize(length);
        length = ::GetFinalPathNameByHandleW(
            handle, text.data(), static_cast<DWORD>(text.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= text.size())
        return {};
    text.resize(length);
    // "\\?\C:\..." for a drive; the prefix says nothing about which file it is.
    if (text.starts_with(L"\\\\?\\") && !text.starts_with(L"\\\\?\\UNC\\"))
        text.erase(0, 4);
    return Utf8FromPath(std::filesystem::path(std::move(text)));
}

}  // namespace

std::string ResolvedPath(const std::string& path)
{
    if (std::string whole = FinalPath(path); !whole.empty())
        return whole;
    const std::string folder = FinalPath(FolderOf(path));
    if (folder.empty())
        return {};
    return PathInFolder(folder, FileNamePart(path));
}

}  // namespace tolvane
