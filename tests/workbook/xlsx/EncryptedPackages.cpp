#include "EncryptedPackages.h"

#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include <openssl/evp.h>

#include "support/CompoundTestFile.h"

namespace tolvane::test {

namespace {

std::string Digest(const EVP_MD* md, std::initializer_list<std::string_view> pieces)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md, nullptr);
    for (const std::string_view piece : pieces)
        EVP_DigestUpdate(ctx, piece.data(), piece.size());
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx, out, &size);
    EVP_MD_CTX_free(ctx);
    return std::string(reinterpret_cast<char*>(out), size);
}

// AES without padding; `data` is whole blocks. CBC with an IV, ECB without.
std::string AesEncrypt(const std::string& key, const std::string& iv, const std::string& data)
{
    const EVP_CIPHER* cipher = key.size() == 32 ? (iv.empty() ? EVP_aes_256_ecb() : EVP_aes_256_cbc())
                                                : (iv.empty() ? EVP_aes_128_ecb() : EVP_aes_128_cbc());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
        iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::string out(data.size() + 16, '\0');
    int length = 0, tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(length + tail));
    return out;
}

std::string Le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string Le16(uint16_t v)
{
    return {char(v), char(v >> 8)};
}
std::string Le64(uint64_t v)
{
    return Le32(uint32_t(v)) + Le32(uint32_t(v >> 32));
}

std::string Utf16(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string PaddedToBlocks(std::string data)
{
    data.resize((data.size() + 15) / 16 * 16, '\0');
    return data;
}

std::string Base64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(length));
    return out;
}

std::string Fixed(char seed, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + 7 * i);
    return bytes;
}

}  // namespace

EncryptedStreams EncryptAgile(const std::string& zip, std::string_view password, uint32_t spinCount)
{
    const std::string dataSalt = Fixed(1, 16), passwordSalt = Fixed(2, 16), packageKey = Fixed(3, 32);
    const std::string verifierInput = Fixed(4, 16);

    std::string hash = Digest(EVP_sha512(), {passwordSalt, Utf16(password)});
    for (uint32_t i = 0; i < spinCount; ++i)
        hash = Digest(EVP_sha512(), {Le32(i), hash});
    const auto encryptFor = [&](std::string_view blockKey, const std::string& value) {
        const std::string key = Digest(EVP_sha512(), {hash, blockKey}).substr(0, 32);
        return Base64(AesEncrypt(key, passwordSalt, PaddedToBlocks(value)));
    };
    const std::string hashInput = encryptFor("\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", verifierInput);
    const std::string hashValue =
        encryptFor("\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", Digest(EVP_sha512(), {verifierInput}));
    const std::string keyValue = encryptFor("\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", packageKey);

    const std::string cipher =
        "saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
        "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" ";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                            "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
                            "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
                            "<keyData " +
        cipher + "saltValue=\"" + Base64(dataSalt) +
        "\"/>"
        "<dataIntegrity encryptedHmacKey=\"AAAA\" encryptedHmacValue=\"AAAA\"/>"
        "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
        "<p:encryptedKey spinCount=\"" +
        std::to_string(spinCount) + "\" " + cipher + "saltValue=\"" + Base64(passwordSalt) +
        "\" encryptedVerifierHashInput=\"" + hashInput + "\" encryptedVerifierHashValue=\"" + hashValue +
        "\" encryptedKeyValue=\"" + keyValue + "\"/></keyEncryptor></keyEncryptors></encryption>";

    EncryptedStreams streams;
    streams.info = Le16(4) + Le16(4) + Le32(0x40) + xml;
    streams.package = Le64(zip.size());
    const std::string plain = PaddedToBlocks(zip);
    for (size_t at = 0, segment = 0; at < plain.size(); at += 4096, ++segment) {
        const std::string iv = Digest(EVP_sha512(), {dataSalt, Le32(uint32_t(segment))}).substr(0, 16);
        streams.package += AesEncrypt(packageKey, iv, plain.substr(at, 4096));
    }
    return streams;
}

EncryptedStreams EncryptStandard(const std::string& zip, std::string_view password)
{
    const std::string salt = Fixed(5, 16), verifier = Fixed(6, 16);
    std::string hash = Digest(EVP_sha1(), {salt, Utf16(password)});
    for (uint32_t i = 0; i < 50000; ++i)
        hash = Digest(EVP_sha1(), {Le32(i), hash});
    const std::string final = Digest(EVP_sha1(), {hash, Le32(0)});
    std::string inner(64, '\x36'), outer(64, '\x5c');
    for (size_t i = 0; i < final.size(); ++i) {
        inner[i] = char(inner[i] ^ final[i]);
        outer[i] = char(outer[i] ^ final[i]);
    }
    const std::string key = (Digest(EVP_sha1(), {inner}) + Digest(EVP_sha1(), {outer})).substr(0, 16);

    const std::string header = Le32(0x24) + Le32(0) + Le32(0x660E) + Le32(0x8004) + Le32(128) + Le32(0x18) +
        Le32(0) + Le32(0) + Utf16("Microsoft Enhanced RSA and AES Cryptographic Provider") +
        std::string(2, '\0');
    EncryptedStreams streams;
    streams.info = Le16(4) + Le16(2) + Le32(0x24) + Le32(uint32_t(header.size())) + header + Le32(16) + salt +
        AesEncrypt(key, "", verifier) + Le32(20) +
        AesEncrypt(key, "", PaddedToBlocks(Digest(EVP_sha1(), {verifier})));
    streams.package = Le64(zip.size()) + AesEncrypt(key, "", PaddedToBlocks(zip));
    return streams;
}

void WriteEncryptedWorkbook(const std::string& path, const EncryptedStreams& streams)
{
    CompoundTestFile file;
    file.children = {{"EncryptionInfo", streams.info}, {"EncryptedPackage", streams.package}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << file.Build();
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace tolvane::test
