// The ciphers and digests as the programs get them: through the crypto
// library opened on first use and set up the way the programs set it up.
// This executable links no crypto library of its own, so every call below
// goes that way; published answers stand in for an independent reference.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "HexBytes.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "crypto/DocumentCipher.h"
#include "crypto/TextCipher.h"

namespace tolvane {
namespace {

crypto::Bytes BytesOf(std::string_view hex)
{
    const std::string bytes = HexBytes(hex);
    return crypto::Bytes(bytes.begin(), bytes.end());
}

struct DigestCase {
    crypto::HashKind kind;
    const char* digestOfAbc;  // the standards' own example digests of "abc"
};

class OnDemandDigest : public testing::TestWithParam<DigestCase> { };

TEST_P(OnDemandDigest, GivesThePublishedDigestOfAbc)
{
    const std::string abc = "abc";
    const crypto::ByteView piece(reinterpret_cast<const uint8_t*>(abc.data()), abc.size());
    EXPECT_EQ(crypto::Hash(GetParam().kind, {piece}), BytesOf(GetParam().digestOfAbc));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OnDemandDigest,
    testing::Values(DigestCase {crypto::HashKind::Md5, "900150983cd24fb0d6963f7d28e17f72"},
        DigestCase {crypto::HashKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        DigestCase {
            crypto::HashKind::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase {crypto::HashKind::Sha384,
            "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a"
            "7"},
        DigestCase {crypto::HashKind::Sha512,
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"}));

struct BlockCase {
    const char* key;
    const char* cipherBlock;  // the AES standard's example: 00112233445566778899aabbccddeeff under `key`
};

class OnDemandAes : public testing::TestWithParam<BlockCase> { };

TEST_P(OnDemandAes, DeciphersThePublishedBlockInEitherMode)
{
    const crypto::Bytes key = BytesOf(GetParam().key);
    const crypto::Bytes block = BytesOf(GetParam().cipherBlock);
    const crypto::Bytes plain = BytesOf("00112233445566778899aabbccddeeff");
    EXPECT_EQ(crypto::AesDecrypt(key, {}, block), plain);  // ECB

    // CBC: the first block comes out XORed with the vector.
    const crypto::Bytes iv(16, 0x5a);
    crypto::Bytes chained = plain;
    for (uint8_t& byte : chained)
        byte ^= 0x5a;
    EXPECT_EQ(crypto::AesDecrypt(key, iv, block), chained);
}

INSTANTIATE_TEST_SUITE_P(EveryKeySize, OnDemandAes,
    testing::Values(BlockCase {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        BlockCase {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        BlockCase {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "8ea2b7ca516745bfeafc49904b496089"}));

TEST(OnDemandTextCipher, EnciphersThePublishedBlockAndBack)
{
    TextCipher cipher;
    cipher.SetKey(HexBytes("000102030405060708090a0b0c0d0e0f"));
    const std::string plain = HexBytes("00112233445566778899aabbccddeeff");
    const Result<std::string> sealed = cipher.Encrypt(plain);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(*sealed, HexBytes("69c4e0d86a7b0430d8cdb78070b4c55a"));
    const Result<std::string> opened = cipher.Decrypt(*sealed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, plain);
}

// Without the library every operation that needs it fails, and says why,
// where its first call would have ended the program.
// Our own MD5 needs no library.
TEST(OnDemandCrypto, AMissingLibraryFailsEachCallInsteadOfEndingTheProgram)
{
    const std::string abc = "abc";
    const crypto::ByteView piece(reinterpret_cast<const uint8_t*>(abc.data()), abc.size());
    const crypto::Bytes key = BytesOf("000102030405060708090a0b0c0d0e0f");
    const crypto::Bytes block = BytesOf("69c4e0d86a7b0430d8cdb78070b4c55a");
    TextCipher cipher;
    cipher.SetKey(HexBytes("000102030405060708090a0b0c0d0e0f"));

    HideOnDemandLibrariesForTest("libcrypto");
    const Result<std::string> sealed = cipher.Encrypt(HexBytes("00112233445566778899aabbccddeeff"));
    const Result<std::string> opened = cipher.Decrypt(std::string(block.begin(), block.end()));
    const crypto::Bytes sha1 = crypto::Hash(crypto::HashKind::Sha1, {piece});
    const crypto::Bytes md5 = crypto::Hash(crypto::HashKind::Md5, {piece});
    crypto::Bytes stretched = sha1;
    crypto::HashRounds(crypto::HashKind::Sha256, 3, stretched);
    const auto aes = crypto::AesDecrypt(key, {}, block);
    HideOnDemandLibrariesForTest("");

    ASSERT_FALSE(sealed);
    EXPECT_EQ(sealed.error().kind, ErrorKind::Unavailable);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, ErrorKind::Unavailable);
    EXPECT_TRUE(sha1.empty());
    EXPECT_TRUE(stretched.empty());
    EXPECT_FALSE(aes.has_value());
    EXPECT_EQ(md5, BytesOf("900150983cd24fb0d6963f7d28e17f72"));

    // Back again, the library works as if it had never been missing.
    EXPECT_EQ(cipher.Encrypt(HexBytes("00112233445566778899aabbccddeeff")).value_or(""),
        std::string(block.begin(), block.end()));
    EXPECT_EQ(crypto::AesDecrypt(key, {}, block), BytesOf("00112233445566778899aabbccddeeff"));
}

}  // namespace
}  // namespace tolvane
