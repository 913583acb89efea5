#include "workbook/xlsx/EncryptedPackage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "base/ondemand/OnDemandProbes.h"
#include "crypto/DocumentCipher.h"
#include "workbook/DefaultPassword.h"
#include "workbook/compound/CompoundStreams.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

namespace {

using crypto::Bytes;
using crypto::ByteView;
using crypto::HashKind;

constexpr size_t kAesBlock = 16;
constexpr uint64_t kMaxInfoBytes = 1 << 20;
// Excel stretches the password over 100,000 rounds; far more only makes a
// forged file hang the reader.
constexpr uint32_t kMaxSpinCount = 1'000'000;

uint32_t Le32(ByteView bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
        uint32_t(bytes[at + 3]) << 24;
}

Bytes Le32Bytes(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// The package's own length comes first in EncryptedPackage, then the cipher text.
std::optional<uint64_t> PackageLength(const std::vector<uint8_t>& encrypted)
{
    if (encrypted.size() < 8)
        return std::nullopt;
    const uint64_t length = uint64_t(Le32(encrypted, 0)) | uint64_t(Le32(encrypted, 4)) << 32;
    if (length > encrypted.size() - 8)
        return std::nullopt;
    return length;
}

// A hash cut to `size` bytes, or lengthened with `fill`.
Bytes Fitted(Bytes bytes, size_t size, uint8_t fill)
{
    bytes.resize(size, fill);
    return bytes;
}

// ---- Standard encryption: AES in ECB mode, SHA-1, 50,000 rounds.

WorkbookStatus DecryptStandard(
    ByteView info, const std::vector<uint8_t>& encrypted, std::vector<uint8_t>& package)
{
    // Version and flags (8 bytes), header size, header, then the verifier.
    if (info.size() < 12)
        return WorkbookStatus::Damaged;
    const uint32_t headerBytes = Le32(info, 8);
    if (headerBytes < 32 || headerBytes > info.size() - 12)
        return WorkbookStatus::Damaged;
    const ByteView header = info.subspan(12, headerBytes);
    const uint32_t algorithm = Le32(header, 8);
    const uint32_t keyBits = Le32(header, 16);
    const ByteView verifier = info.subspan(12 + headerBytes);
    if (verifier.size() < 4 + 16 + 16 + 4 + 32 || Le32(verifier, 0) != 16)
        return WorkbookStatus::Damaged;
    constexpr uint32_t kAes128 = 0x660E, kAes192 = 0x660F, kAes256 = 0x6610;
    if ((algorithm != kAes128 && algorithm != kAes192 && algorithm != kAes256) ||
        (keyBits != 128 && keyBits != 192 && keyBits != 256))
        return WorkbookStatus::PasswordProtected;  // RC4 and other ciphers are not read
    const ByteView salt = verifier.subspan(4, 16);
    const ByteView encryptedVerifier = verifier.subspan(20, 16);
    const ByteView encryptedVerifierHash = verifier.subspan(40, 32);

    Bytes hash = crypto::Hash(HashKind::Sha1, {salt, DefaultPasswordUtf16()});
    crypto::HashRounds(HashKind::Sha1, 50'000, hash);
    const Bytes final = crypto::Hash(HashKind::Sha1, {hash, Le32Bytes(0)});
    Bytes inner(64, 0x36), outer(64, 0x5C);
    for (size_t i = 0; i < final.size(); ++i) {
        inner[i] ^= final[i];
        outer[i] ^= final[i];
    }
    Bytes key = crypto::Hash(HashKind::Sha1, {inner});
    const Bytes second = crypto::Hash(HashKind::Sha1, {outer});
    key.insert(key.end(), second.begin(), second.end());
    key.resize(keyBits / 8);

    const auto plainVerifier = crypto::AesDecrypt(key, {}, encryptedVerifier);
    const auto plainHash = crypto::AesDecrypt(key, {}, encryptedVerifierHash);
    if (!plainVerifier || !plainHash)
        return WorkbookStatus::Damaged;
    const Bytes expected = crypto::Hash(HashKind::Sha1, {*plainVerifier});
    if (!std::equal(expected.begin(), expected.end(), plainHash->begin()))
        return WorkbookStatus::PasswordProtected;

    const auto length = PackageLength(encrypted);
    const size_t cipherBytes = (encrypted.size() - 8) / kAesBlock * kAesBlock;
    if (!length || *length > cipherBytes)
        return WorkbookStatus::Damaged;
    auto plain = crypto::AesDecrypt(key, {}, ByteView(encrypted).subspan(8, cipherBytes));
    if (!plain)
        return WorkbookStatus::Damaged;
    plain->resize(size_t(*length));
    package = std::move(*plain);
    return WorkbookStatus::Ok;
}

// ---- Agile encryption: an XML description, AES in CBC mode, any SHA.

std::optional<Bytes> Base64(std::string_view text)
{
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    size_t padding = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            continue;
        else
            return std::nullopt;
        if (padding)
            return std::nullopt;
        bits = bits << 6 | uint32_t(value);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1 || padding > 2)
        return std::nullopt;
    if (count == 2) {
        out.push_back(uint8_t(bits >> 4));
    } else if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

// The cipher settings an agile description gives for the data or for one key encryptor.
struct CipherParameters {
    Bytes salt;
    uint32_t blockSize = 0;
    uint32_t keyBits = 0;
    uint32_t spinCount = 0;
    std::optional<HashKind> hash;
    bool aesCbc = false;
    Bytes verifierHashInput, verifierHashValue, keyValue;  // of the password encryptor
    bool present = false;
};

class AgileHandler final : public XmlHandler {
public:
    void OnStart(std::string_view name, const char** attributes) override
    {
        if (name == "keyData") {
            Read(attributes, m_data);
        } else if (name == "keyEncryptor") {
            const char* uri = FindAttribute(attributes, "uri");
            m_inPasswordEncryptor = uri &&
                std::string_view(uri) == "http://schemas.microsoft.com/office/2006/keyEncryptor/password";
        } else if (name == "encryptedKey" && m_inPasswordEncryptor && !m_password.present) {
            Read(attributes, m_password);
            m_password.verifierHashInput = Binary(attributes, "encryptedVerifierHashInput");
            m_password.verifierHashValue = Binary(attributes, "encryptedVerifierHashValue");
            m_password.keyValue = Binary(attributes, "encryptedKeyValue");
        }
    }
    void OnEnd(std::string_view name) override
    {
        if (name == "keyEncryptor")
            m_inPasswordEncryptor = false;
    }

    const CipherParameters& Data() const { return m_data; }
    const CipherParameters& Password() const { return m_password; }

private:
    Bytes Binary(const char** attributes, std::string_view name)
    {
        const char* text = FindAttribute(attributes, name);
        auto bytes = text ? Base64(text) : std::nullopt;
        if (!bytes)
            Fail(WorkbookStatus::Damaged);
        return bytes ? std::move(*bytes) : Bytes();
    }
    uint32_t Number(const char** attributes, std::string_view name)
    {
        const char* text = FindAttribute(attributes, name);
        const std::string_view view = text ? text : "";
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
        if (view.empty() || error != std::errc() || end != view.data() + view.size())
            Fail(WorkbookStatus::Damaged);
        return value;
    }
    void Read(const char** attributes, CipherParameters& out)
    {
        out.present = true;
        out.salt = Binary(attributes, "saltValue");
        out.blockSize = Number(attributes, "blockSize");
        out.keyBits = Number(attributes, "keyBits");
        if (FindAttribute(attributes, "spinCount"))
            out.spinCount = Number(attributes, "spinCount");
        const char* hash = FindAttribute(attributes, "hashAlgorithm");
        const char* cipher = FindAttribute(attributes, "cipherAlgorithm");
        const char* chaining = FindAttribute(attributes, "cipherChaining");
        out.hash = hash ? crypto::HashKindNamed(hash) : std::nullopt;
        out.aesCbc = cipher && chaining && std::string_view(cipher) == "AES" &&
            std::string_view(chaining) == "ChainingModeCBC";
    }

    CipherParameters m_data, m_password;
    bool m_inPasswordEncryptor = false;
};

bool Usable(const CipherParameters& p)
{
    return p.present && p.hash && p.aesCbc && p.blockSize == kAesBlock &&
        (p.keyBits == 128 || p.keyBits == 192 || p.keyBits == 256) && !p.salt.empty();
}

WorkbookStatus DecryptAgile(
    ByteView info, const std::vector<uint8_t>& encrypted, std::vector<uint8_t>& package)
{
    constexpr size_t kXmlStart = 8;  // version, then a reserved 32-bit field
    const std::string_view xml(
        reinterpret_cast<const char*>(info.data()) + kXmlStart, info.size() - kXmlStart);
    AgileHandler handler;
    if (const WorkbookStatus status = ParseXmlText(xml, handler); status != WorkbookStatus::Ok)
        return status;
    const CipherParameters& data = handler.Data();
    const CipherParameters& password = handler.Password();
    if (!data.present || !password.present)
        return WorkbookStatus::Damaged;
    if (!Usable(data) || !Usable(password) || password.spinCount > kMaxSpinCount)
        return WorkbookStatus::PasswordProtected;

    const HashKind passwordHash = *password.hash;
    Bytes hash = crypto::Hash(passwordHash, {password.salt, DefaultPasswordUtf16()});
    crypto::HashRounds(passwordHash, password.spinCount, hash);
    const auto decryptWith = [&](std::initializer_list<uint8_t> blockKey, const Bytes& value) {
        const Bytes key =
            Fitted(crypto::Hash(passwordHash, {hash, Bytes(blockKey)}), password.keyBits / 8, 0x36);
        return crypto::AesDecrypt(key, Fitted(password.salt, kAesBlock, 0x36), value);
    };
    const auto hashInput =
        decryptWith({0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79}, password.verifierHashInput);
    const auto hashValue =
        decryptWith({0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e}, password.verifierHashValue);
    const auto keyValue = decryptWith({0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6}, password.keyValue);
    if (!hashInput || !hashValue || !keyValue || hashInput->size() < password.salt.size() ||
        keyValue->size() < data.keyBits / 8)
        return WorkbookStatus::Damaged;
    const Bytes expected = crypto::Hash(passwordHash, {ByteView(*hashInput).first(password.salt.size())});
    if (hashValue->size() < expected.size() ||
        !std::equal(expected.begin(), expected.end(), hashValue->begin()))
        return WorkbookStatus::PasswordProtected;
    const ByteView key = ByteView(*keyValue).first(data.keyBits / 8);

    // The package is encrypted in 4096-byte segments, each from its own vector.
    constexpr size_t kSegment = 4096;
    const auto length = PackageLength(encrypted);
    if (!length)
        return WorkbookStatus::Damaged;
    const ByteView cipherText = ByteView(encrypted).subspan(8);
    Bytes plain;
    plain.reserve(cipherText.size());
    for (size_t at = 0, segment = 0; at < cipherText.size() && plain.size() < *length;
         at += kSegment, ++segment) {
        const size_t count = std::min(kSegment, cipherText.size() - at) / kAesBlock * kAesBlock;
        const Bytes iv =
            Fitted(crypto::Hash(*data.hash, {data.salt, Le32Bytes(static_cast<uint32_t>(segment))}),
                kAesBlock, 0x36);
        const auto piece = crypto::AesDecrypt(key, iv, cipherText.subspan(at, count));
        if (!piece)
            return WorkbookStatus::Damaged;
        plain.insert(plain.end(), piece->begin(), piece->end());
    }
    if (plain.size() < *length)
        return WorkbookStatus::Damaged;
    plain.resize(size_t(*length));
    package = std::move(plain);
    return WorkbookStatus::Ok;
}

}  // namespace

WorkbookStatus DecryptPackage(
    const std::vector<uint8_t>& info, const std::vector<uint8_t>& encrypted, std::vector<uint8_t>& package)
{
    package.clear();
    if (info.size() < 8)  // encrypted, but not saying how
        return WorkbookStatus::PasswordProtected;
    const uint16_t major = uint16_t(info[0] | info[1] << 8);
    const uint16_t minor = uint16_t(info[2] | info[3] << 8);
    const bool agile = major == 4 && minor == 4;
    const bool standard = (major == 2 || major == 3 || major == 4) && minor == 2;
    if (!agile && !standard)
        return WorkbookStatus::PasswordProtected;  // extensible encryption, or a version not known here
    // Both take their hashes and AES from the crypto library.
    if (!CryptoLoads())
        return WorkbookStatus::LibraryMissing;
    return agile ? DecryptAgile(info, encrypted, package) : DecryptStandard(info, encrypted, package);
}

WorkbookStatus DecryptPackageFile(const ByteInput& input, std::vector<uint8_t>& package)
{
    package.clear();
    // The file names itself encrypted; until its streams tell how, that is
    // what the user hears, whatever else is wrong with it.
    std::unique_ptr<CompoundStreams> file;
    if (const WorkbookStatus status = CompoundStreams::Open(input, file); status != WorkbookStatus::Ok)
        return status == WorkbookStatus::CannotOpen ? status : WorkbookStatus::PasswordProtected;
    std::vector<uint8_t> info, encrypted;
    WorkbookStatus status = file->Read("EncryptionInfo", info, kMaxInfoBytes);
    if (status == WorkbookStatus::Ok)
        status = file->Read("EncryptedPackage", encrypted, kMaxWorkbookStreamBytes);
    if (status == WorkbookStatus::TooLarge)
        return status;
    if (status != WorkbookStatus::Ok)
        return WorkbookStatus::PasswordProtected;
    return DecryptPackage(info, encrypted, package);
}

}  // namespace tolvane
