#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tolvane {

// AES-128-CBC over whole texts with an all-zero IV and zero-byte padding.
// The key buffer is 32 bytes made from a key text; only its first 16 key AES.
class TextCipher {
public:
    void SetKey(std::string_view keyText);

    // Pads with zero bytes to a multiple of 16 (none when already a multiple).
    // Fails (ErrorKind::Cipher) without a key or when the library refuses,
    // and (ErrorKind::Unavailable) when the crypto library cannot be loaded.
    [[nodiscard]] Result<std::string> Encrypt(std::string_view plain) const;

    // Returns exactly as many bytes as given; padding is not removed. Fails as
    // Encrypt does.
    [[nodiscard]] Result<std::string> Decrypt(std::string_view cipher) const;

private:
    std::string m_key;  // 32 bytes once SetKey has run
};

}  // namespace tolvane
