#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "file/NativeFile.h"

namespace tolvane {

// Paths are UTF-8 (file/PathText.h), never GBK.

// Bytes read from the start, from an open file or from memory: the one way the
// core reads files.
class ByteStream {
public:
    // Opens a regular file for reading, without waiting on a FIFO or a device.
    // A folder fails with EISDIR; a FIFO, a device or a socket as NotAFile.
    [[nodiscard]] static Result<ByteStream> OpenFile(const std::string& path);
    // Reads `bytes`, which must outlive the stream.
    [[nodiscard]] static ByteStream OverBytes(std::string_view bytes);

    ByteStream(ByteStream&& other) noexcept;
    ByteStream& operator=(ByteStream&& other) noexcept;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    ~ByteStream();

    // `size` bytes into `into`, fewer only at the end (0 there).
    [[nodiscard]] Result<size_t> Read(char* into, size_t size);
    // Everything from here on; more than `maxBytes` fails as TooLarge (EFBIG).
    [[nodiscard]] Result<std::string> ReadRest(uint64_t maxBytes = UINT64_MAX);
    // Back to the first byte; false where that is not possible (a pipe).
    [[nodiscard]] bool Rewind();
    // How many bytes there are, when known beforehand (a regular file, memory).
    std::optional<uint64_t> Size() const { return m_size; }

private:
    ByteStream() = default;

    NativeHandle m_handle = kNoHandle;  // none for bytes in memory
    std::string_view m_bytes;
    size_t m_at = 0;
    std::optional<uint64_t> m_size;
};

// Outside bytes for a reader: the file at a path, or bytes in memory under a
// name whose extension says what they are.
class ByteInput {
public:
    // A path is an input.
    ByteInput(std::string path) : m_name(std::move(path)) { }
    ByteInput(const char* path) : m_name(path) { }
    // `bytes` must outlive the input and every stream opened on it.
    [[nodiscard]] static ByteInput InMemory(std::string_view bytes, std::string name = {});

    bool IsInMemory() const { return m_inMemory; }
    const std::string& Name() const { return m_name; }  // the path, or the name given
    std::string_view Bytes() const { return m_bytes; }  // in memory only
    [[nodiscard]] Result<ByteStream> Open() const;

private:
    std::string m_name;
    std::string_view m_bytes;
    bool m_inMemory = false;
};

// Reads a whole input. Fails for a folder, anything but a regular file, a
// missing or unreadable file, and one larger than `maxBytes` (TooLarge, EFBIG).
[[nodiscard]] Result<std::string> ReadFileBytes(const ByteInput& input, uint64_t maxBytes = UINT64_MAX);

// True when `path` names a regular file that can be opened for reading.
[[nodiscard]] bool CanOpenForReading(const std::string& path);

// Writes `bytes` to a temporary file in the same folder and renames it over
// `path` only once every byte is on disk, so a failed write leaves neither a
// half-written file nor a damaged earlier one. Holds the folder's lock
// meanwhile (failing as FolderBusy when another program keeps it past
// kFolderLockWait) and removes what killed writers of ours left there. The
// names the writers keep for themselves fail as ReservedName.
[[nodiscard]] Result<void> WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tolvane
