#include "crypto/KeyedHash.h"

#include <openssl/evp.h>
#include <openssl/params.h>

#include "base/ondemand/OnDemandProbes.h"

namespace tolvane {

struct KeyedHash::Context {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* ctx = nullptr;
    ~Context()
    {
        if (ctx)
            EVP_MAC_CTX_free(ctx);
        if (mac)
            EVP_MAC_free(mac);
    }
};

KeyedHash::KeyedHash(std::unique_ptr<Context> context) : m_context(std::move(context)) { }
KeyedHash::KeyedHash(KeyedHash&& other) noexcept = default;
KeyedHash& KeyedHash::operator=(KeyedHash&& other) noexcept = default;
KeyedHash::~KeyedHash() = default;

std::optional<KeyedHash> KeyedHash::WithKey(std::string_view key)
{
    if (!CryptoLoads())
        return std::nullopt;
    auto context = std::make_unique<Context>();
    context->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!context->mac)
        return std::nullopt;
    context->ctx = EVP_MAC_CTX_new(context->mac);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string("digest", digest, 0),
        OSSL_PARAM_construct_end(),
    };
    if (!context->ctx ||
        EVP_MAC_init(context->ctx, reinterpret_cast<const unsigned char*>(key.data()), key.size(), params) !=
            1)
        return std::nullopt;
    return KeyedHash(std::move(context));
}

std::optional<uint64_t> KeyedHash::Short(std::string_view message)
{
    // A null key starts a new message under the key already set.
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t size = 0;
    if (EVP_MAC_init(m_context->ctx, nullptr, 0, nullptr) != 1 ||
        EVP_MAC_update(
            m_context->ctx, reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        EVP_MAC_final(m_context->ctx, out, &size, sizeof out) != 1 || size < 8)
        return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | out[i];
    return value;
}

}  // namespace tolvane
