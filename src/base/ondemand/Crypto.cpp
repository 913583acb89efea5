// OpenSSL's crypto library only when something is enciphered, deciphered or
// hashed: a check of a plain source needs none of it, and its loading and
// set-up are a large part of such a short process.

#include <openssl/evp.h>

#include "base/ondemand/OnDemandLibrary.h"

#define CRYPTO(result, name, params, args) TOLVANE_ON_DEMAND(TOLVANE_CRYPTO_SONAME, result, name, params, args)

CRYPTO(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ())
CRYPTO(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * c), (c))
CRYPTO(int, EVP_CIPHER_CTX_set_padding, (EVP_CIPHER_CTX * c, int pad), (c, pad))
CRYPTO(int, EVP_CipherInit_ex,
    (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key, const unsigned char* iv,
        int enc),
    (ctx, cipher, impl, key, iv, enc))
CRYPTO(int, EVP_CipherUpdate, (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
    (ctx, out, outl, in, inl))
CRYPTO(int, EVP_CipherFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* outm, int* outl), (ctx, outm, outl))
CRYPTO(int, EVP_DecryptInit_ex,
    (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key, const unsigned char* iv),
    (ctx, cipher, impl, key, iv))
CRYPTO(int, EVP_DecryptUpdate, (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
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
