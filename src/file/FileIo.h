#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Paths are in the platform's own encoding (UTF-8 here), never GBK.

// Why a file operation failed, as errno reports it (0 when it did not fail).
struct FileError {
    int code = 0;
    explicit operator bool() const { return code != 0; }
    std::string Describe() const;  // the system's text for the code, UTF-8
};

// Reads a whole regular file. Fails for a folder, a missing or unreadable
// file, and a file larger than `maxBytes` (code EFBIG).
std::optional<std::string> ReadFileBytes(
    const std::string& path, FileError* error = nullptr, uint64_t maxBytes = UINT64_MAX);

// True when `path` names a regular file that can be opened for reading.
bool CanOpenForReading(const std::string& path);

// Writes `bytes` to a temporary file in the same folder and renames it over
// `path` only once every byte is on disk, so a failed write leaves neither a
// half-written file nor a damaged earlier one.
FileError WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tolvane
