#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

struct FileDigest {
    int64_t size = 0;
    std::string sha256;  // hex
};

// The size and SHA-256 of the regular file at `path`, read a block at a
// time; empty when it cannot be read.
std::optional<FileDigest> DigestOfFile(const std::string& path);

}  // namespace tolvane
