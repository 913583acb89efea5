#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvane {

using Digest = std::array<uint8_t, 16>;

// MD5 (RFC 1321) of a byte buffer: the raw 16 digest bytes.
Digest ComputeDigest(const void* data, uint32_t size);

inline Digest ComputeDigest(std::string_view bytes)
{
    return ComputeDigest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace tolvane
