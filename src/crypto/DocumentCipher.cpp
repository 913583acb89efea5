#include "crypto/DocumentCipher.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <openssl/evp.h>

#include "base/ondemand/OnDemandProbes.h"
#include "crypto/BlockDigest.h"

namespace tolvane::crypto {

namespace {

struct DigestFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_MD* EvpDigest(HashKind kind)
{
    switch (kind) {
    case HashKind::Sha1:
        return EVP_sha1();
    case HashKind::Sha256:
        return EVP_sha256();
    case HashKind::Sha384:
        return EVP_sha384();
    case HashKind::Sha512:
        return EVP_sha512();
    case HashKind::Md5:
        break;  // our own, below
    }
    return nullptr;
}

// EVP takes int lengths; data is fed in slices below that.
constexpr size_t kSlice = size_t {1} << 30;

}  // namespace

std::optional<HashKind> HashKindNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, HashKind> kNames[] = {
        {"MD5", HashKind::Md5},
        {"SHA1", HashKind::Sha1},
        {"SHA-1", HashKind::Sha1},
        {"SHA256", HashKind::Sha256},
        {"SHA384", HashKind::Sha384},
        {"SHA512", HashKind::Sha512},
    };
    for (const auto& [text, kind] : kNames) {
        if (text == name)
            return kind;
    }
    return std::nullopt;
}

size_t HashSize(HashKind kind)
{
    switch (kind) {
    case HashKind::Md5:
        return 16;
    case HashKind::Sha1:
        return 20;
    case HashKind::Sha256:
        return 32;
    case HashKind::Sha384:
        return 48;
    case HashKind::Sha512:
        return 64;
    }
    return 0;
}

namespace {

// Hash without asking for the library first, for the rounds that asked once.
Bytes HashOnce(HashKind kind, std::initializer_list<ByteView> pieces)
{
    if (kind == HashKind::Md5) {
        Bytes joined;
        for (ByteView piece : pieces)
            joined.insert(joined.end(), piece.begin(), piece.end());
        const Digest digest = ComputeDigest(joined.data(), static_cast<uint32_t>(joined.size()));
        return Bytes(digest.begin(), digest.end());
    }
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    Bytes out(HashSize(kind));
    unsigned int length = 0;
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EvpDigest(kind), nullptr) == 1;
    for (ByteView piece : pieces) {
        for (size_t at = 0; ok && at < piece.size(); at += kSlice)
            ok = EVP_DigestUpdate(ctx.get(), piece.data() + at, std::min(kSlice, piece.size() - at)) == 1;
    }
    if (!ok || EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size())
        return {};
    return out;
}

}  // namespace

Bytes Hash(HashKind kind, std::initializer_list<ByteView> pieces)
{
    // Only our own MD5 goes without the library.
    if (kind != HashKind::Md5 && !CryptoLoads())
        return {};
    return HashOnce(kind, pieces);
}

void HashRounds(HashKind kind, uint32_t rounds, Bytes& value)
{
    if (kind != HashKind::Md5 && !CryptoLoads()) {
        value.clear();
        return;
    }
    for (uint32_t round = 0; round < rounds; ++round) {
        const uint8_t counter[4] = {
            uint8_t(round), uint8_t(round >> 8), uint8_t(round >> 16), uint8_t(round >> 24)};
        value = HashOnce(kind, {counter, value});
    }
}

std::optional<Bytes> AesDecrypt(ByteView key, ByteView iv, ByteView data)
{
    constexpr size_t kBlock = 16;
    // Even naming the cipher is a call into the library.
    if (!CryptoLoads())
        return std::nullopt;
    const EVP_CIPHER* cipher = nullptr;
    const bool cbc = !iv.empty();
    switch (key.size()) {
    case 16:
        cipher = cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        break;
    case 24:
        cipher = cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        break;
    case 32:
        cipher = cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
        break;
    default:
        return std::nullopt;
    }
    if ((cbc && iv.size() != kBlock) || data.size() % kBlock != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.data(), cbc ? iv.data() : nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return std::nullopt;
    // One spare block: the library may write up to a block more than it is given.
    Bytes out(data.size() + kBlock);
    size_t written = 0;
    // Slices of whole blocks, since EVP takes int lengths.
    constexpr size_t kCipherSlice = kSlice - kSlice % kBlock;
    for (size_t at = 0; at < data.size(); at += kCipherSlice) {
        int length = 0;
        const size_t count = std::min(kCipherSlice, data.size() - at);
        if (EVP_DecryptUpdate(ctx.get(), out.data() + written, &length, data.data() + at, int(count)) != 1)
            return std::nullopt;
        written += size_t(length);
    }
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        return std::nullopt;
    out.resize(written + size_t(tail));
    return out;
}

Rc4::Rc4(ByteView key)
{
    for (int i = 0; i < 256; ++i)
        m_state[i] = static_cast<uint8_t>(i);
    if (key.empty())
        return;
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + m_state[i] + key[size_t(i) % key.size()]);
        std::swap(m_state[i], m_state[j]);
    }
}

void Rc4::Apply(std::span<uint8_t> data)
{
    for (uint8_t& byte : data) {
        m_i = static_cast<uint8_t>(m_i + 1);
        m_j = static_cast<uint8_t>(m_j + m_state[m_i]);
        std::swap(m_state[m_i], m_state[m_j]);
        byte ^= m_state[static_cast<uint8_t>(m_state[m_i] + m_state[m_j])];
    }
}

void Rc4::Skip(size_t count)
{
    uint8_t scratch[256];
    while (count > 0) {
        const size_t step = std::min(count, sizeof scratch);
        Apply(std::span<uint8_t>(scratch, step));
        count -= step;
    }
}

}  // namespace tolvane::crypto
