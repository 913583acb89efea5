#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tolvane::crypto {

// The primitives that encrypted Office documents are built from, for the
// workbook readers. Nothing here knows a file format.

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

enum class HashKind {
    Md5,
    Sha1,
    Sha256,
    Sha384,
    Sha512,
};

// The hash an encrypted package names ("SHA1", "SHA512", ...), if it is one of these.
std::optional<HashKind> HashKindNamed(std::string_view name);
size_t HashSize(HashKind kind);

// The digest of the pieces one after the other. Empty when the crypto
// library cannot be loaded (MD5, our own, needs none).
Bytes Hash(HashKind kind, std::initializer_list<ByteView> pieces);

// Hashes `value` again `rounds` times, each round over a 32-bit little-endian
// round number and the previous digest, in place: the key stretching of
// password-encrypted packages. Emptied when the crypto library cannot be
// loaded.
void HashRounds(HashKind kind, uint32_t rounds, Bytes& value);

// AES decryption of whole 16-byte blocks without padding, with a 128-, 192- or
// 256-bit key; CBC from `iv` when one is given, ECB when it is empty. Nothing
// when the sizes do not fit or the crypto library cannot be loaded.
std::optional<Bytes> AesDecrypt(ByteView key, ByteView iv, ByteView data);

// The RC4 stream cipher, which encrypted .xls workbooks use.
class Rc4 {
public:
    explicit Rc4(ByteView key);
    // XORs the next bytes of the key stream into `data`.
    void Apply(std::span<uint8_t> data);
    void Skip(size_t count);

private:
    uint8_t m_state[256];
    uint8_t m_i = 0;
    uint8_t m_j = 0;
};

}  // namespace tolvane::crypto
