#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tolvane {

// The few system calls the file layer is made of, one implementation for
// POSIX and one for Win32 (file/posix, file/win32), so that the rules above
// them are written once. Paths are UTF-8; failures carry an errno value, a
// Win32 error being mapped to the nearest one.

// A descriptor on POSIX, a HANDLE on Windows; kNoHandle for none.
using NativeHandle = intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// What stands at a path, a link itself rather than its target.
enum class PathKind {
    Missing,
    Regular,
    Folder,
    Link,
    Fifo,
    Other
};
[[nodiscard]] Result<PathKind> KindAt(const std::string& path);

// Opens a regular file for reading and tells its size, without waiting on a
// FIFO or a device: a folder fails as EISDIR, anything else as NotAFile.
[[nodiscard]] Result<NativeHandle> OpenRegularForReading(const std::string& path, uint64_t& size);
void CloseNative(NativeHandle handle);
// `size` bytes, fewer only at the end.
[[nodiscard]] Result<size_t> ReadNative(NativeHandle handle, char* into, size_t size);
[[nodiscard]] Result<size_t> ReadNativeAt(NativeHandle handle, uint64_t offset, char* into, size_t size);
[[nodiscard]] bool RewindNative(NativeHandle handle);
// Every byte at the end of the file.
[[nodiscard]] Result<void> AppendNative(NativeHandle handle, std::string_view bytes);
[[nodiscard]] bool EmptyNative(NativeHandle handle);

// A new file at `path`, failing as EEXIST where one stands. It takes the
// permissions an earlier regular file at `like` has, as far as the system
// keeps any.
[[nodiscard]] Result<NativeHandle> CreateNewFile(const std::string& path, const std::string& like);
// A new empty file only its owner may read or write (mode 0600, or an
// access list of the owner alone on Windows); false when it cannot be made.
// An existing file is given those permissions instead.
[[nodiscard]] bool MakeOwnerOnlyFile(const std::string& path);
// Writes every byte and sets them going to the disk without waiting.
[[nodiscard]] Result<void> WriteAndStartFlush(NativeHandle handle, std::string_view bytes);
// Waits until the file's bytes are on disk, then closes it.
[[nodiscard]] Result<void> FlushAndClose(NativeHandle handle);
// Renames `from` over `to`, replacing a file there.
[[nodiscard]] Result<void> RenameOver(const std::string& from, const std::string& to);
// Removes a file; success when there is none.
[[nodiscard]] Result<void> RemoveFile(const std::string& path);
// Removes those of `names` in `folder` that are regular files, never a
// folder or a link.
void RemoveRegularFiles(const std::string& folder, const std::vector<std::string>& names);

// Whether an errno value says the disk or the user's quota is full.
[[nodiscard]] bool IsDiskFull(int code);

// Random bytes for names; a failing source leaves zeros.
void FillRandom(unsigned char* into, size_t size);

// Same-file identity: the device and inode, or the volume serial and file
// index, of what `path` names, links followed.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const std::string& path);
// The path with every link resolved; for a missing file, its resolved
// folder and its own name. Empty when the folder cannot be resolved either.
[[nodiscard]] std::string ResolvedPath(const std::string& path);

}  // namespace tolvane
