#pragma once

// The file format read back with OpenSSL directly, so that the writer is
// checked against the library and not against the program's own cipher.

#include <string>
#include <string_view>

#include <openssl/evp.h>

namespace tolvane::test {

inline std::string Md5(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), size);
}

// AES-128-CBC with a zero IV and no padding; the key is the first 16 bytes of
// the key text, zero-filled when it is shorter.
inline std::string AesDecrypt(std::string_view keyText, std::string_view cipher)
{
    unsigned char key[16] = {};
    keyText.copy(reinterpret_cast<char*>(key), sizeof key);
    const unsigned char iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::string plain(cipher.size() + 16, '\0');
    int got = 0;
    int last = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &got,
        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()));
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + got, &last);
    EVP_CIPHER_CTX_free(ctx);
    plain.resize(static_cast<size_t>(got + last));
    return plain;
}

}  // namespace tolvane::test
