#include "file/FolderLock.h"

#include <cerrno>
#include <thread>

#include <windows.h>

#include "file/PathText.h"
#include "file/win32/Win32Error.h"

namespace tolvane {

namespace {

constexpr std::chrono::milliseconds kRetryPause {20};
// The locked byte lies far past the list, so reading and writing the list
// through the held handle never meets it.
constexpr DWORD kLockedOffsetHigh = 0x7FFFFFFF;

bool KeepsNoLocks(DWORD error)
{
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// What stands at the lock path instead of a file, as LockInTheWay.
std::optional<Error> InTheWay(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Error {ErrorKind::LockInTheWay, EISDIR};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Error {ErrorKind::LockInTheWay, 0};
    return std::nullopt;
}

// Takes the lock on `handle`, trying again until `deadline`: 0, or the error.
DWORD LockBy(HANDLE handle, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        OVERLAPPED where {};
        where.OffsetHigh = kLockedOffsetHigh;
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
            return 0;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return error;
        if (std::chrono::steady_clock::now() >= deadline)
            return ERROR_LOCK_VIOLATION;
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool SameFileAs(HANDLE handle, const std::string& path)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(handle, &info))
        return false;
    const std::optional<FileIdentity> current = IdentityOf(path);
    return current &&
        *current ==
        FileIdentity {info.dwVolumeSerialNumber,
            (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait)
    : m_folder(folder), m_path(PathInFolder(folder, kFolderLockName))
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::wstring path = PathFromUtf8(m_path).native();
    auto fail = [this](Error error) { m_status = error; };
    // The holder before us removes the file we may be waiting on; the lock
    // counts only on the file that still stands at the path.
    for (;;) {
        if (const std::optional<Error> inTheWay = InTheWay(path)) {
            fail(*inTheWay);
            return;
        }
        // DELETE access, so that the holder can remove the file it holds.
        const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            // A file whose removal is pending refuses every open until its
            // last handle closes: the holder before us is letting go.
            if (error == ERROR_ACCESS_DENIED && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kRetryPause);
                continue;
            }
            if (const std::optional<Error> inTheWay = InTheWay(path))
                fail(*inTheWay);
            else
                fail(Win32Failure(ErrorKind::Write, error));
            return;
        }
        if (::GetFileType(handle) != FILE_TYPE_DISK) {
            ::CloseHandle(handle);
            fail({ErrorKind::LockInTheWay, 0});
            return;
        }
        if (const DWORD error = LockBy(handle, deadline); error != 0) {
            ::CloseHandle(handle);
            if (error == ERROR_LOCK_VIOLATION)
                fail({ErrorKind::FolderBusy, 0});
            else if (!KeepsNoLocks(error))
                fail(Win32Failure(ErrorKind::Write, error));
            return;
        }
        if (SameFileAs(handle, m_path)) {
            m_handle = NativeOf(handle);
            return;
        }
        ::CloseHandle(handle);
    }
}

FolderLock::~FolderLock()
{
    if (!Held())
        return;
    // Removed while still held, so a waiter that wakes on it sees it is gone.
    // POSIX semantics take the name away at once; older systems only mark
    // the file, and it goes when the handle closes just below.
    const HANDLE handle = HandleOf(m_handle);
    FILE_DISPOSITION_INFO_EX posix {FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
    if (!::SetFileInformationByHandle(handle, FileDispositionInfoEx, &posix, sizeof posix)) {
        FILE_DISPOSITION_INFO onClose {TRUE};
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &onClose, sizeof onClose);
    }
    ::CloseHandle(handle);
}

}  // namespace tolvane
