#include "payroll/xls/FilePass.h"

#include <algorithm>
#include <optional>
#include <span>

#include "crypto/DocumentCipher.h"
#include "payroll/workbook/DefaultPassword.h"
#include "payroll/xls/BiffRecords.h"
#include "payroll/xls/ByteReader.h"

namespace tolvane::xls {

namespace {

using crypto::Bytes;
using crypto::ByteView;
using crypto::HashKind;

constexpr size_t kRekeyBlock = 1024;  // the key changes every 1024 bytes of the stream
constexpr size_t kSaltBytes = 16;
constexpr size_t kVerifierBytes = 16;

// Records that stay readable in an encrypted stream.
bool IsNeverEncrypted(uint16_t type)
{
    switch (type) {
    case rec::kBof:
    case rec::kFilePass:
    case 0x0194:  // USREXCL
    case 0x0195:  // FILELOCK
    case 0x00E1:  // INTERFACEHDR
    case 0x0196:  // RRDINFO
    case 0x0138:  // RRDHEAD
        return true;
    default:
        return false;
    }
}

Bytes BlockNumber(uint32_t block)
{
    return {uint8_t(block), uint8_t(block >> 8), uint8_t(block >> 16), uint8_t(block >> 24)};
}

// The key of one 1024-byte block, derived from the password and the salt.
class BlockKeys {
public:
    virtual ~BlockKeys() = default;
    virtual Bytes KeyOf(uint32_t block) const = 0;
};

// RC4 as Excel 97 to 2003 wrote it: MD5, a 40-bit key stretched over the salt.
class Rc4Keys final : public BlockKeys {
public:
    Rc4Keys(ByteView password, ByteView salt)
    {
        const Bytes h0 = crypto::Hash(HashKind::Md5, {password});
        Bytes buffer;
        for (int i = 0; i < 16; ++i) {
            buffer.insert(buffer.end(), h0.begin(), h0.begin() + 5);
            buffer.insert(buffer.end(), salt.begin(), salt.end());
        }
        const Bytes h1 = crypto::Hash(HashKind::Md5, {buffer});
        m_base.assign(h1.begin(), h1.begin() + 5);
    }
    Bytes KeyOf(uint32_t block) const override { return crypto::Hash(HashKind::Md5, {m_base, BlockNumber(block)}); }

private:
    Bytes m_base;
};

// RC4 through CryptoAPI: SHA-1 over salt and password, the key as long as the
// header says; a 40-bit key is used as 128 bits with zeros after it.
class CryptoApiKeys final : public BlockKeys {
public:
    CryptoApiKeys(ByteView password, ByteView salt, size_t keyBytes, bool padForty)
        : m_base(crypto::Hash(HashKind::Sha1, {salt, password})), m_keyBytes(keyBytes), m_padForty(padForty)
    {
    }
    Bytes KeyOf(uint32_t block) const override
    {
        Bytes key = crypto::Hash(HashKind::Sha1, {m_base, BlockNumber(block)});
        key.resize(m_keyBytes);
        if (m_padForty && m_keyBytes == 5)
            key.resize(16, 0);
        return key;
    }

private:
    Bytes m_base;
    size_t m_keyBytes;
    bool m_padForty;
};

// Decrypts the verifier and its hash with the key of block 0 as one stream
// and checks that they belong together.
bool Verifies(const BlockKeys& keys, ByteView verifier, ByteView verifierHash, HashKind hash)
{
    Bytes both(verifier.begin(), verifier.end());
    both.insert(both.end(), verifierHash.begin(), verifierHash.end());
    crypto::Rc4 cipher(keys.KeyOf(0));
    cipher.Apply(both);
    const ByteView plain(both.data(), verifier.size());
    const Bytes expected = crypto::Hash(hash, {plain});
    return expected.size() <= verifierHash.size() &&
        std::equal(expected.begin(), expected.end(), both.begin() + ptrdiff_t(verifier.size()));
}

// The keys for the default password, or nothing when it is not the password
// (or the encryption is one this reader does not know).
std::unique_ptr<BlockKeys> KeysFor(std::span<const uint8_t> filePass)
{
    const Bytes password = DefaultPasswordUtf16();
    ByteReader body(filePass);
    const uint16_t encryptionType = body.U16();
    const uint16_t major = body.U16();
    const uint16_t minor = body.U16();
    if (!body.ok() || encryptionType != 1)
        return nullptr;  // 0: XOR obfuscation
    if (major == 1 && minor == 1) {
        const ByteView salt = body.Bytes(kSaltBytes);
        const ByteView verifier = body.Bytes(kVerifierBytes);
        const ByteView verifierHash = body.Bytes(16);
        if (!body.ok())
            return nullptr;
        auto keys = std::make_unique<Rc4Keys>(password, salt);
        return Verifies(*keys, verifier, verifierHash, HashKind::Md5) ? std::move(keys) : nullptr;
    }
    if ((major != 2 && major != 3 && major != 4) || minor != 2)
        return nullptr;
    body.U32();  // flags
    const uint32_t headerBytes = body.U32();
    ByteReader header(body.Bytes(headerBytes));
    header.U32();  // flags
    header.U32();  // size of extra data
    const uint32_t algorithm = header.U32();
    header.U32();  // hash algorithm: SHA-1 is the only one CryptoAPI encryption uses
    uint32_t keyBits = header.U32();
    const uint32_t saltBytes = body.U32();
    const ByteView salt = body.Bytes(saltBytes);
    const ByteView verifier = body.Bytes(kVerifierBytes);
    const uint32_t hashBytes = body.U32();
    const ByteView verifierHash = body.Bytes(hashBytes);
    constexpr uint32_t kRc4Algorithm = 0x6801;
    if (!body.ok() || !header.ok() || (algorithm != kRc4Algorithm && algorithm != 0))
        return nullptr;
    if (keyBits == 0)
        keyBits = 40;
    if (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0)
        return nullptr;
    // Writers disagree on whether a 40-bit key is padded; the verifier tells.
    for (bool pad : {true, false}) {
        auto keys = std::make_unique<CryptoApiKeys>(password, salt, keyBits / 8, pad);
        if (Verifies(*keys, verifier, verifierHash, HashKind::Sha1))
            return keys;
    }
    return nullptr;
}

// Decrypts stream bytes by their position, keeping one block's cipher as long
// as the positions stay in it.
class StreamDecryptor {
public:
    explicit StreamDecryptor(const BlockKeys& keys) : m_keys(keys) { }

    void Decrypt(std::span<uint8_t> stream, size_t from, size_t to)
    {
        while (from < to) {
            const size_t block = from / kRekeyBlock;
            const size_t blockEnd = std::min(to, (block + 1) * kRekeyBlock);
            if (!m_cipher || block != m_block) {
                m_cipher.emplace(m_keys.KeyOf(static_cast<uint32_t>(block)));
                m_block = block;
                m_position = block * kRekeyBlock;
            }
            m_cipher->Skip(from - m_position);
            m_cipher->Apply(stream.subspan(from, blockEnd - from));
            m_position = blockEnd;
            from = blockEnd;
        }
    }

private:
    const BlockKeys& m_keys;
    std::optional<crypto::Rc4> m_cipher;
    size_t m_block = 0;
    size_t m_position = 0;
};

}  // namespace

WorkbookStatus DecryptWorkbookStream(std::vector<uint8_t>& stream, bool& decrypted)
{
    decrypted = false;
    RecordCursor cursor(stream, 0);
    Record record;
    size_t afterFilePass = 0;
    std::unique_ptr<BlockKeys> keys;
    while (cursor.Next(record) && record.type != rec::kEof) {
        if (record.type == rec::kFilePass) {
            keys = KeysFor(record.body);
            if (!keys)
                return WorkbookStatus::PasswordProtected;
            afterFilePass = size_t(record.body.data() + record.body.size() - stream.data());
            break;
        }
    }
    if (!keys)
        return WorkbookStatus::Ok;

    // Every record after FILEPASS, in every substream, has its body encrypted
    // where it lies in the stream; the record headers are not.
    StreamDecryptor decryptor(*keys);
    RecordCursor rest(stream, afterFilePass);
    while (rest.Next(record)) {
        if (IsNeverEncrypted(record.type))
            continue;
        size_t begin = size_t(record.body.data() - stream.data());
        const size_t end = begin + record.body.size();
        if (record.type == rec::kBoundSheet)
            begin = std::min(end, begin + 4);  // the sheet's stream offset stays readable
        decryptor.Decrypt(stream, begin, end);
    }
    if (rest.damaged())
        return WorkbookStatus::Damaged;
    decrypted = true;
    return WorkbookStatus::Ok;
}

}  // namespace tolvane::xls
