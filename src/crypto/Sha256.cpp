#include "crypto/Sha256.h"

#include <openssl/evp.h>

#include "base/ondemand/OnDemandProbes.h"

namespace tolvane {

struct Sha256::Context {
    EVP_MD_CTX* ctx = nullptr;
    bool failed = false;
};

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    // Without the library there is no digest; the caller hears it at Finish.
    if (!CryptoLoads()) {
        m_context->failed = true;
        return;
    }
    m_context->ctx = EVP_MD_CTX_new();
    m_context->failed = !m_context->ctx || EVP_DigestInit_ex(m_context->ctx, EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256()
{
    if (m_context->ctx)
        EVP_MD_CTX_free(m_context->ctx);
}

void Sha256::Add(std::string_view bytes)
{
    if (!m_context->failed && !bytes.empty())
        m_context->failed = EVP_DigestUpdate(m_context->ctx, bytes.data(), bytes.size()) != 1;
}

std::optional<Sha256Digest> Sha256::Finish()
{
    Sha256Digest digest {};
    unsigned int size = 0;
    if (m_context->failed || EVP_DigestFinal_ex(m_context->ctx, digest.data(), &size) != 1 ||
        size != digest.size())
        return std::nullopt;
    m_context->failed = true;  // a context is finished once
    return digest;
}

std::string HexText(const Sha256Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace tolvane
