#include "EncryptedXls.h"

#include <algorithm>
#include <stdexcept>

#include <openssl/evp.h>

#include "crypto/DocumentCipher.h"

namespace tolvane::test {

namespace {

Bytes Digest(const EVP_MD* md, std::initializer_list<Bytes> pieces)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md, nullptr);
    for (const Bytes& piece : pieces)
        EVP_DigestUpdate(ctx, piece.data(), piece.size());
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx, out.data(), &size);
    EVP_MD_CTX_free(ctx);
    out.resize(size);
    return out;
}

Bytes Utf16(std::string_view text)
{
    Bytes out;
    for (const char c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

Bytes Le32(uint32_t v)
{
    return Body().U32(v);
}

const Bytes kSalt = {
    0x3a, 0x91, 0x5c, 0x07, 0xe2, 0x48, 0xb6, 0x1f, 0x90, 0x6d, 0x23, 0xc8, 0x54, 0xaf, 0x0e, 0x71};
const Bytes kVerifier = {
    0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x91, 0xa2, 0xb3, 0xc4, 0xd5, 0xe6, 0xf7, 0x08};

// The RC4 key of one 1024-byte block.
Bytes BlockKey(XlsEncryption method, std::string_view password, uint32_t block)
{
    if (method == XlsEncryption::Rc4) {
        const Bytes h0 = Digest(EVP_md5(), {Utf16(password)});
        Bytes buffer;
        for (int i = 0; i < 16; ++i) {
            buffer.insert(buffer.end(), h0.begin(), h0.begin() + 5);
            buffer.insert(buffer.end(), kSalt.begin(), kSalt.end());
        }
        Bytes base = Digest(EVP_md5(), {buffer});
        base.resize(5);
        return Digest(EVP_md5(), {base, Le32(block)});
    }
    Bytes key = Digest(EVP_sha1(), {Digest(EVP_sha1(), {kSalt, Utf16(password)}), Le32(block)});
    if (method == XlsEncryption::CryptoApi40) {
        key.resize(5);
        key.resize(16, 0);
    } else {
        key.resize(16);
    }
    return key;
}

// The verifier and its hash, encrypted with the key of block 0 as one stream.
Bytes EncryptedVerifier(XlsEncryption method, std::string_view password, size_t& hashSize)
{
    Bytes hash =
        method == XlsEncryption::Rc4 ? Digest(EVP_md5(), {kVerifier}) : Digest(EVP_sha1(), {kVerifier});
    hashSize = hash.size();
    Bytes both = kVerifier;
    both.insert(both.end(), hash.begin(), hash.end());
    crypto::Rc4(BlockKey(method, password, 0)).Apply(both);
    return both;
}

// The XOR array and the key/verifier pair of the default password, as a real
// workbook saved with it holds them; another password gets pairs that do not fit.
const Bytes kDefaultXorArray = {
    0x87, 0x6b, 0x9a, 0xe2, 0x1e, 0xe3, 0x05, 0x62, 0x1e, 0x69, 0x96, 0x60, 0x98, 0x6e, 0x94, 0x04};

Rec FilePass(XlsEncryption method, std::string_view password)
{
    size_t hashSize = 0;
    switch (method) {
    case XlsEncryption::Rc4: {
        const Bytes verifier = EncryptedVerifier(method, password, hashSize);
        return {0x002F, Body().U16(1).U16(1).U16(1).Raw(kSalt).Raw(verifier)};
    }
    case XlsEncryption::CryptoApi128:
    case XlsEncryption::CryptoApi40: {
        const Bytes verifier = EncryptedVerifier(method, password, hashSize);
        const uint32_t keyBits = method == XlsEncryption::CryptoApi40 ? 40 : 128;
        const Bytes header =
            Body().U32(0x04).U32(0).U32(0x6801).U32(0x8004).U32(keyBits).U32(1).U32(0).U32(0).U16(0);
        return {0x002F,
            Body()
                .U16(1)
                .U16(4)
                .U16(2)
                .U32(0x04)
                .U32(static_cast<uint32_t>(header.size()))
                .Raw(header)
                .U32(16)
                .Raw(kSalt)
                .Raw(Bytes(verifier.begin(), verifier.begin() + 16))
                .U32(static_cast<uint32_t>(hashSize))
                .Raw(Bytes(verifier.begin() + 16, verifier.end()))};
    }
    case XlsEncryption::Xor:
    case XlsEncryption::XorExcel95: {
        const bool isDefault = password == "VelvetSweatshop";
        Body body;
        if (method == XlsEncryption::Xor)
            body.U16(0);
        return {0x002F, body.U16(isDefault ? 0xB359 : 0x1234).U16(isDefault ? 0x9A0A : 0x5678)};
    }
    }
    throw std::logic_error("unknown encryption");
}

bool StaysPlain(uint16_t type)
{
    return type == 0x0809 || type == 0x002F || type == 0x0194 || type == 0x0195 || type == 0x00E1 ||
        type == 0x0196 || type == 0x0138;
}

}  // namespace

Bytes EncryptedWorkbookStream(const std::vector<Rec>& globals, const std::vector<SheetSpec>& sheets,
    XlsEncryption method, std::string_view password)
{
    std::vector<Rec> withFilePass {FilePass(method, password)};
    withFilePass.insert(withFilePass.end(), globals.begin(), globals.end());
    Bytes stream = WorkbookStream(withFilePass, sheets);

    // Walk the records; every body after FILEPASS is encrypted by stream position.
    bool after = false;
    for (size_t at = 0; at + 4 <= stream.size();) {
        const uint16_t type = static_cast<uint16_t>(stream[at] | stream[at + 1] << 8);
        const size_t length = stream[at + 2] | stream[at + 3] << 8;
        size_t begin = at + 4;
        const size_t end = begin + length;
        if (after && !StaysPlain(type)) {
            if (type == 0x0085)
                begin += 4;  // the sheet offset
            for (size_t i = begin; i < end;) {
                if (method == XlsEncryption::Xor || method == XlsEncryption::XorExcel95) {
                    const uint8_t plain = stream[i];
                    stream[i] =
                        static_cast<uint8_t>((plain >> 3 | plain << 5) ^ kDefaultXorArray[(i + length) % 16]);
                    ++i;
                    continue;
                }
                const size_t block = i / 1024;
                const size_t stop = std::min(end, (block + 1) * 1024);
                crypto::Rc4 cipher(BlockKey(method, password, static_cast<uint32_t>(block)));
                cipher.Skip(i - block * 1024);
                cipher.Apply(std::span<uint8_t>(stream.data() + i, stop - i));
                i = stop;
            }
        }
        if (type == 0x002F)
            after = true;
        at = end;
    }
    return stream;
}

}  // namespace tolvane::test
