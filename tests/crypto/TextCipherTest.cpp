#include "crypto/TextCipher.h"

#include <gtest/gtest.h>

#include <memory>

#include <openssl/evp.h>

#include "HexBytes.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

TextCipher KeyedCipher(std::string_view keyText)
{
    TextCipher cipher;
    cipher.SetKey(keyText);
    return cipher;
}

// A text of `length` bytes with zero and high bytes in it.
std::string SampleText(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(i % 7 == 3 ? 0 : 0x41 + (i * 37) % 190);
    return text;
}

// AES-128-CBC from OpenSSL directly: zero vector, no padding of its own.
std::string ReferenceCbc(const std::string& key16, const std::string& blocks)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const unsigned char zeroVector[16] = {};
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
        reinterpret_cast<const unsigned char*>(key16.data()), zeroVector);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::string out(blocks.size() + 16, '\0');
    int got = 0;
    int tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptUpdate(ctx.get(), outBytes, &got, reinterpret_cast<const unsigned char*>(blocks.data()),
        static_cast<int>(blocks.size()));
    EVP_EncryptFinal_ex(ctx.get(), outBytes + got, &tail);
    out.resize(static_cast<size_t>(got + tail));
    return out;
}

TEST(TextCipher, PadsToWholeBlocksAndDeciphersWithThePaddingKept)
{
    const TextCipher cipher = KeyedCipher("mornglade");
    struct {
        size_t plain;
        size_t cipher;
    } cases[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}, {1000, 1008}};
    for (const auto& c : cases) {
        const std::string plain = SampleText(c.plain);
        const std::string enciphered = *cipher.Encrypt(plain);
        EXPECT_EQ(enciphered.size(), c.cipher) << "length " << c.plain;
        std::string padded = plain;
        padded.resize(c.cipher, '\0');
        EXPECT_EQ(cipher.Decrypt(enciphered), padded) << "length " << c.plain;
    }
}

TEST(TextCipher, IsDeterministicFromAFreshZeroVector)
{
    const TextCipher cipher = KeyedCipher("mornglade");
    const std::string text = "123456789~|00001~|2500\r\nmore records follow";
    const std::string first = *cipher.Encrypt(text);
    EXPECT_EQ(cipher.Encrypt(text), first);
    EXPECT_EQ(KeyedCipher("mornglade").Encrypt(text), first);

    // Texts that share their first block share the first cipher block, and only it.
    const std::string other = *cipher.Encrypt(text.substr(0, 16) + "something else entirely");
    EXPECT_EQ(other.substr(0, 16), first.substr(0, 16));
    EXPECT_NE(other.substr(16, 16), first.substr(16, 16));
}

TEST(TextCipher, OnlyTheFirstSixteenKeyBytesCount)
{
    const std::string text = SampleText(40);
    struct {
        std::string keyA;
        std::string keyB;
        bool alike;
    } cases[] = {
        {"mornglade", "mornglade\0"s, true},
        {"mornglade", "mornglade\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s, true},
        {"0123456789abcdef-first", "0123456789abcdef-second-and-longer-than-32-bytes", true},
        {"0123456789abcdeX", "0123456789abcdeY", false},
        {"mornglade", "Mornglade", false},
    };
    for (const auto& c : cases) {
        const bool alike = KeyedCipher(c.keyA).Encrypt(text) == KeyedCipher(c.keyB).Encrypt(text);
        EXPECT_EQ(alike, c.alike) << c.keyA << " / " << c.keyB;
    }
}

TEST(TextCipher, AWrongKeyGivesBytesOfTheSameLength)
{
    const std::string plain = SampleText(48);
    const std::string enciphered = *KeyedCipher("mornglade").Encrypt(plain);
    const std::string wrong = *KeyedCipher("mornglade!").Decrypt(enciphered);
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

TEST(TextCipher, MatchesTheStandardBlockCipher)
{
    // FIPS-197 appendix C.1: with a zero vector this block is the first CBC block.
    const TextCipher cipher = KeyedCipher(HexBytes("000102030405060708090a0b0c0d0e0f"));
    const std::string plain = HexBytes("00112233445566778899aabbccddeeff");
    EXPECT_EQ(cipher.Encrypt(plain), HexBytes("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(cipher.Decrypt(HexBytes("69c4e0d86a7b0430d8cdb78070b4c55a")), plain);
}

TEST(TextCipher, MatchesCbcModeOverManyBlocks)
{
    const std::string keyText = "mornglade";
    const std::string key16 = keyText + std::string(7, '\0');
    for (size_t length : {5u, 64u, 100u, 4099u}) {
        const std::string plain = SampleText(length);
        std::string padded = plain;
        padded.resize((length + 15) / 16 * 16, '\0');
        EXPECT_EQ(KeyedCipher(keyText).Encrypt(plain), ReferenceCbc(key16, padded)) << "length " << length;
    }
}

TEST(TextCipher, PassesAFinalPartialBlockThroughUnchanged)
{
    const TextCipher cipher = KeyedCipher("mornglade");
    const std::string plain = SampleText(32);
    const std::string enciphered = *cipher.Encrypt(plain);
    for (size_t extra : {1u, 8u, 15u}) {
        // Exactly sized on the heap, so a read past the end would be caught.
        const std::string trailing = SampleText(extra);
        const size_t size = enciphered.size() + extra;
        std::unique_ptr<char[]> damaged(new char[size]);
        std::copy(enciphered.begin(), enciphered.end(), damaged.get());
        std::copy(trailing.begin(), trailing.end(), damaged.get() + enciphered.size());

        EXPECT_EQ(cipher.Decrypt(std::string_view(damaged.get(), size)), plain + trailing);
        EXPECT_EQ(cipher.Decrypt(std::string_view(damaged.get() + enciphered.size(), extra)), trailing);
    }
}

TEST(TextCipher, AnUnkeyedCipherFailsWhereAKeyedOneEnciphersNothing)
{
    const TextCipher cipher;
    for (const Result<std::string>& result :
        {cipher.Encrypt("text"), cipher.Decrypt(std::string(16, 'x')), cipher.Decrypt("short")}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ErrorKind::Cipher);
    }
    EXPECT_EQ(KeyedCipher("mornglade").Encrypt(""), "");
    EXPECT_EQ(KeyedCipher("mornglade").Decrypt(""), "");
}

TEST(TextCipher, RekeyingReplacesTheKey)
{
    TextCipher cipher = KeyedCipher("first key");
    const std::string text = SampleText(20);
    cipher.SetKey("mornglade");
    EXPECT_EQ(cipher.Encrypt(text), KeyedCipher("mornglade").Encrypt(text));
}

}  // namespace
}  // namespace tolvane
