#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tolvane {

// HMAC-SHA256 under one key for many short messages: the key is set up once.
class KeyedHash {
public:
    // Empty when the library is missing or refuses the key.
    static std::optional<KeyedHash> WithKey(std::string_view key);

    KeyedHash(KeyedHash&& other) noexcept;
    KeyedHash& operator=(KeyedHash&& other) noexcept;
    ~KeyedHash();

    // The first 8 bytes of the message's HMAC, as a number (big-endian); empty when the library refused.
    std::optional<uint64_t> Short(std::string_view message);

private:
    struct Context;
    explicit KeyedHash(std::unique_ptr<Context> context);
    std::unique_ptr<Context> m_context;
};

}  // namespace tolvane
