#include "workbook/xls/FilePass.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/ondemand/OnDemandProbes.h"
#include "crypto/DocumentCipher.h"
#include "workbook/DefaultPassword.h"
#include "workbook/xls/BiffRecords.h"
#include "workbook/xls/ByteReader.h"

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
    Bytes KeyOf(uint32_t block) const override
    {
        return crypto::Hash(HashKind::Md5, {m_base, BlockNumber(block)});
    }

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

// XOR obfuscation, the oldest kind: a 16-byte array from a 16-bit key and the
// password, XORed in by stream position, then the byte rotated.
class XorObfuscation {
public:
    // Nothing unless the record's key and verifier belong to the default password.
    static std::optional<XorObfuscation> ForDefaultPassword(uint16_t key, uint16_t verifier)
    {
        const std::string_view password = "VelvetSweatshop";
        if (Verifier(password) != verifier || Key(password) != key)
            return std::nullopt;
        return XorObfuscation(password, key);
    }

    // The record's length takes part in where the array starts.
    void Decrypt(std::span<uint8_t> stream, size_t from, size_t to, size_t recordLength) const
    {
        for (size_t i = from; i < to; ++i) {
            const uint8_t value = stream[i] ^ m_array[(i + recordLength) % 16];
            stream[i] = static_cast<uint8_t>(value << 3 | value >> 5);
        }
    }

private:
    XorObfuscation(std::string_view password, uint16_t key)
    {
        static constexpr uint8_t kPad[15] = {
            0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
        const uint8_t high = static_cast<uint8_t>(key >> 8), low = static_cast<uint8_t>(key);
        const auto put = [](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>((a ^ b) >> 1 | (a ^ b) << 7);
        };
        const size_t length = password.size();
        size_t index = length;
        if (index % 2 == 1) {
            m_array[index] = put(kPad[0], high);
            --index;
            m_array[index] = put(uint8_t(password[length - 1]), low);
        }
        while (index > 0) {
            --index;
            m_array[index] = put(uint8_t(password[index]), high);
            --index;
            m_array[index] = put(uint8_t(password[index]), low);
        }
        index = 15;
        for (size_t pad = 15 - length; pad > 0;) {
            m_array[index--] = put(kPad[pad--], high);
            m_array[index--] = put(kPad[pad--], low);
        }
    }

    static uint16_t Verifier(std::string_view password)
    {
        uint16_t verifier = 0;
        const auto step = [&](uint8_t byte) {
            verifier = static_cast<uint16_t>((((verifier >> 14) & 1) | ((verifier << 1) & 0x7FFF)) ^ byte);
        };
        for (size_t i = password.size(); i-- > 0;)
            step(uint8_t(password[i]));
        step(uint8_t(password.size()));
        return verifier ^ 0xCE4B;
    }

    static uint16_t Key(std::string_view password)
    {
        static constexpr uint16_t kInitialCode[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE,
            0x313E, 0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
        static constexpr uint16_t kXorMatrix[105] = {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09,
            0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF, 0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4,
            0x2D68, 0x5AD0, 0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40, 0xD849, 0xA0B3, 0x5147,
            0xA28E, 0x553D, 0xAA7A, 0x44D5, 0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A, 0xEB23,
            0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9, 0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68,
            0xF6D0, 0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC, 0x45A0, 0x8B40, 0x06A1, 0x0D42,
            0x1A84, 0x3508, 0x6A10, 0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, 0x76B4, 0xED68,
            0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C, 0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD,
            0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC, 0x1021, 0x2042, 0x4084, 0x8108, 0x1231,
            0x2462, 0x48C4};
        uint16_t key = kInitialCode[password.size() - 1];
        size_t matrix = 104;
        for (size_t i = password.size(); i-- > 0;) {
            uint8_t c = uint8_t(password[i]);
            for (int bit = 0; bit < 7; ++bit, --matrix, c = uint8_t(c << 1)) {
                if (c & 0x40)
                    key ^= kXorMatrix[matrix];
            }
        }
        return key;
    }

    uint8_t m_array[16] = {};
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
// (or the encryption is one this reader does not know, or `libraryMissing`:
// one that needs the crypto library, which cannot be loaded).
std::unique_ptr<BlockKeys> KeysFor(std::span<const uint8_t> filePass, bool& libraryMissing)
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
    // SHA-1 comes from the crypto library; the older RC4 above needs only our MD5.
    if (!CryptoLoads()) {
        libraryMissing = true;
        return nullptr;
    }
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

WorkbookStatus DecryptWorkbookStream(std::span<uint8_t> stream, bool& decrypted)
{
    decrypted = false;
    RecordCursor cursor(stream, 0);
    Record record;
    size_t afterFilePass = 0;
    std::unique_ptr<BlockKeys> keys;
    std::optional<XorObfuscation> obfuscation;
    bool libraryMissing = false;
    while (cursor.Next(record) && record.type != rec::kEof) {
        if (record.type == rec::kFilePass) {
            // XOR: a 16-bit key and verifier, after the encryption type 0 from Excel 97 on.
            ByteReader body(record.body);
            if (record.body.size() == 4 || (record.body.size() == 6 && body.U16() == 0)) {
                const uint16_t key = body.U16();
                obfuscation = XorObfuscation::ForDefaultPassword(key, body.U16());
            } else {
                keys = KeysFor(record.body, libraryMissing);
            }
            if (libraryMissing)
                return WorkbookStatus::LibraryMissing;
            if (!keys && !obfuscation)
                return WorkbookStatus::PasswordProtected;
            afterFilePass = size_t(record.body.data() + record.body.size() - stream.data());
            break;
        }
    }
    if (!keys && !obfuscation)
        return WorkbookStatus::Ok;

    // Every record after FILEPASS, in every substream, has its body encrypted
    // where it lies in the stream; the record headers are not.
    std::optional<StreamDecryptor> decryptor;
    if (keys)
        decryptor.emplace(*keys);
    // The substreams follow one another; what comes after the EOF of the last
    // of them is padding some writers leave, not records.
    RecordCursor rest(stream, afterFilePass);
    int depth = 1;  // inside the globals
    while (rest.Next(record)) {
        if (record.type == rec::kBof) {
            ++depth;
        } else if (record.type == rec::kEof && --depth <= 0) {
            if (uint16_t next = 0; !rest.PeekType(next) || next != rec::kBof)
                break;
            depth = 0;
        }
        if (IsNeverEncrypted(record.type))
            continue;
        size_t begin = size_t(record.body.data() - stream.data());
        const size_t end = begin + record.body.size();
        if (record.type == rec::kBoundSheet)
            begin = std::min(end, begin + 4);  // the sheet's stream offset stays readable
        if (decryptor)
            decryptor->Decrypt(stream, begin, end);
        else
            obfuscation->Decrypt(stream, begin, end, record.body.size());
    }
    if (rest.damaged())
        return WorkbookStatus::Damaged;
    decrypted = true;
    return WorkbookStatus::Ok;
}

}  // namespace tolvane::xls
