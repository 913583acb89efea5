#include "crypto/TextCipher.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include <openssl/evp.h>

#include "base/ondemand/OnDemandProbes.h"

namespace tolvane {

namespace {

constexpr size_t kKeyBufferSize = 32;
constexpr size_t kBlockSize = 16;

// EVP takes int lengths; long texts go through in slices that keep whole blocks.
constexpr size_t kSliceSize = size_t {1} << 20;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// Runs AES-128-CBC over `length` bytes (a multiple of the block size) from a
// zero vector, without any padding of the library's own.
Result<std::string> RunCbc(const std::string& key, const unsigned char* in, size_t length, bool encrypt)
{
    const Error failure {ErrorKind::Cipher};
    if (key.size() != kKeyBufferSize)
        return failure;
    // Every call into the library below would end the program without it.
    if (!CryptoLoads())
        return Error {ErrorKind::Unavailable};
    CipherContext ctx(EVP_CIPHER_CTX_new());
    const unsigned char zeroVector[kBlockSize] = {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keyBytes, zeroVector, encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return failure;

    // One spare block: the library may write up to a block more than it is given.
    std::string out(length + kBlockSize, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    size_t written = 0;
    for (size_t done = 0; done < length;) {
        const size_t slice = std::min(kSliceSize, length - done);
        int got = 0;
        if (EVP_CipherUpdate(ctx.get(), outBytes + written, &got, in + done, static_cast<int>(slice)) != 1)
            return failure;
        written += static_cast<size_t>(got);
        done += slice;
    }
    int got = 0;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &got) != 1)
        return failure;
    written += static_cast<size_t>(got);
    if (written != length)
        return failure;
    out.resize(written);
    return out;
}

}  // namespace

void TextCipher::SetKey(std::string_view keyText)
{
    m_key.assign(kKeyBufferSize, '\0');
    std::copy_n(keyText.begin(), std::min(keyText.size(), kKeyBufferSize), m_key.begin());
}

Result<std::string> TextCipher::Encrypt(std::string_view plain) const
{
    // Zero bytes up to the next whole block; an exact multiple, empty included, stays as it is.
    std::string padded(plain);
    padded.resize((plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
    if (padded.empty())
        return std::string();
    return RunCbc(m_key, reinterpret_cast<const unsigned char*>(padded.data()), padded.size(), true);
}

Result<std::string> TextCipher::Decrypt(std::string_view cipher) const
{
    // Only a damaged or cut-off ciphertext ends in a partial block. Its bytes
    // cannot be deciphered on their own, so they are passed through as they
    // are: the result keeps the input's length and nothing past it is read.
    const size_t whole = cipher.size() / kBlockSize * kBlockSize;
    if (cipher.empty())
        return std::string();
    Result<std::string> plain = std::string();
    if (whole > 0)
        plain = RunCbc(m_key, reinterpret_cast<const unsigned char*>(cipher.data()), whole, false);
    else if (m_key.size() != kKeyBufferSize)
        return Error {ErrorKind::Cipher};
    if (plain)
        plain->append(cipher.substr(whole));
    return plain;
}

}  // namespace tolvane
