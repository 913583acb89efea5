#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 of bytes fed in pieces, for files read a block at a time.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    // The digest of everything added; empty when the library refused (or is missing).
    std::optional<Sha256Digest> Finish();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// The digest as 64 lower-case hex digits.
std::string HexText(const Sha256Digest& digest);

}  // namespace tolvane
