// OpenSSL's crypto library only when something is enciphered, deciphered or
// hashed: a check of a plain source needs none of it, and its loading and
// set-up are a large part of such a short process.

#include <cstdint>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

namespace {

// Set up without reading the system's OpenSSL configuration: parsing it
// took longer than deciphering a whole payroll file, and nothing in it
// bears on the built-in ciphers and digests used here. Nor is the old
// table of cipher and digest names filled: the code here never looks a
// cipher up by name, and the library finds the ones it is handed by the
// names their providers give them. The clean-up at exit is skipped too:
// it only frees memory the exit gives back anyway.
constexpr uint64_t kInitOptions = OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ADD_ALL_CIPHERS |
    OPENSSL_INIT_NO_ADD_ALL_DIGESTS | OPENSSL_INIT_NO_ATEXIT;

void* CryptoSymbol(const char* name)
{
    static const bool ready = [] {
        const auto init = reinterpret_cast<decltype(&::OPENSSL_init_crypto)>(
            tolvane::OnDemandSymbol(TOLVANE_CRYPTO_SONAME, "OPENSSL_init_crypto"));
        return init(kInitOptions, nullptr) == 1;
    }();
    (void)ready;  // a failed set-up fails the first cipher call, which reports it
    return tolvane::OnDemandSymbol(TOLVANE_CRYPTO_SONAME, name);
}

}  // namespace

bool tolvane::CryptoLoads()
{
    return tolvane::OptionalSymbol(TOLVANE_CRYPTO_SONAME, "OPENSSL_init_crypto") != nullptr;
}

#define CRYPTO(result, name, params, args) TOLVANE_ON_DEMAND_VIA(CryptoSymbol, result, name, params, args)

CRYPTO(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ())
CRYPTO(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * c), (c))
CRYPTO(int, EVP_CIPHER_CTX_set_padding, (EVP_CIPHER_CTX * c, int pad), (c, pad))
CRYPTO(int, EVP_CipherInit_ex,
    (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
        const unsigned char* iv, int enc),
    (ctx, cipher, impl, key, iv, enc))
CRYPTO(int, EVP_CipherUpdate,
    (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
    (ctx, out, outl, in, inl))
CRYPTO(int, EVP_CipherFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* outm, int* outl), (ctx, outm, outl))
CRYPTO(int, EVP_DecryptInit_ex,
    (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
        const unsigned char* iv),
    (ctx, cipher, impl, key, iv))
CRYPTO(int, EVP_DecryptUpdate,
    (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
    (ctx, out, outl, in, inl))
CRYPTO(int, EVP_DecryptFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* outm, int* outl), (ctx, outm, outl))
CRYPTO(EVP_MD_CTX*, EVP_MD_CTX_new, (void), ())
CRYPTO(void, EVP_MD_CTX_free, (EVP_MD_CTX * ctx), (ctx))
CRYPTO(int, EVP_DigestInit_ex, (EVP_MD_CTX * ctx, const EVP_MD* type, ENGINE* impl), (ctx, type, impl))
CRYPTO(int, EVP_DigestUpdate, (EVP_MD_CTX * ctx, const void* d, size_t cnt), (ctx, d, cnt))
CRYPTO(int, EVP_DigestFinal_ex, (EVP_MD_CTX * ctx, unsigned char* md, unsigned int* s), (ctx, md, s))
CRYPTO(const EVP_CIPHER*, EVP_aes_128_cbc, (void), ())
CRYPTO(const EVP_CIPHER*, EVP_aes_192_cbc, (void), ())
CRYPTO(const EVP_CIPHER*, EVP_aes_256_cbc, (void), ())
CRYPTO(const EVP_CIPHER*, EVP_aes_128_ecb, (void), ())
CRYPTO(const EVP_CIPHER*, EVP_aes_192_ecb, (void), ())
CRYPTO(const EVP_CIPHER*, EVP_aes_256_ecb, (void), ())
CRYPTO(const EVP_MD*, EVP_sha1, (void), ())
CRYPTO(const EVP_MD*, EVP_sha256, (void), ())
CRYPTO(const EVP_MD*, EVP_sha384, (void), ())
CRYPTO(const EVP_MD*, EVP_sha512, (void), ())
// The ledger's fingerprints of files and its keyed hashes, and the key's random bytes.
CRYPTO(EVP_MAC*, EVP_MAC_fetch, (OSSL_LIB_CTX * libctx, const char* algorithm, const char* properties),
    (libctx, algorithm, properties))
CRYPTO(void, EVP_MAC_free, (EVP_MAC * mac), (mac))
CRYPTO(EVP_MAC_CTX*, EVP_MAC_CTX_new, (EVP_MAC * mac), (mac))
CRYPTO(void, EVP_MAC_CTX_free, (EVP_MAC_CTX * ctx), (ctx))
CRYPTO(int, EVP_MAC_init,
    (EVP_MAC_CTX * ctx, const unsigned char* key, size_t keylen, const OSSL_PARAM params[]),
    (ctx, key, keylen, params))
CRYPTO(
    int, EVP_MAC_update, (EVP_MAC_CTX * ctx, const unsigned char* data, size_t datalen), (ctx, data, datalen))
CRYPTO(int, EVP_MAC_final, (EVP_MAC_CTX * ctx, unsigned char* out, size_t* outl, size_t outsize),
    (ctx, out, outl, outsize))
CRYPTO(OSSL_PARAM, OSSL_PARAM_construct_utf8_string, (const char* key, char* buf, size_t bsize),
    (key, buf, bsize))
CRYPTO(OSSL_PARAM, OSSL_PARAM_construct_end, (void), ())
CRYPTO(int, RAND_bytes, (unsigned char* buf, int num), (buf, num))
