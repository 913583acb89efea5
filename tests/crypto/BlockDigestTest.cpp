#include "crypto/BlockDigest.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <openssl/evp.h>

#include "HexBytes.h"

namespace tolvane {
namespace {

std::string AsBytes(const Digest& digest)
{
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

struct KnownDigest {
    std::string message;
    std::string md5Hex;
};

void PrintTo(const KnownDigest& c, std::ostream* os)
{
    *os << c.message.size() << " bytes";
}

class DigestKnownAnswerTest : public testing::TestWithParam<KnownDigest> { };

TEST_P(DigestKnownAnswerTest, MatchesThePublishedDigest)
{
    EXPECT_EQ(AsBytes(ComputeDigest(GetParam().message)), HexBytes(GetParam().md5Hex));
}

// The test suite of RFC 1321.
INSTANTIATE_TEST_SUITE_P(Rfc1321, DigestKnownAnswerTest,
    testing::Values(KnownDigest {"", "d41d8cd98f00b204e9800998ecf8427e"},
        KnownDigest {"a", "0cc175b9c0f1b6a831c399e269772661"},
        KnownDigest {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        KnownDigest {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        KnownDigest {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        KnownDigest {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f"},
        KnownDigest {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"}));

// Lengths around the padding: up to 55 bytes the length fits in the last
// block, from 56 it needs one more; 64 and 65 cross a whole block.
INSTANTIATE_TEST_SUITE_P(PaddingBoundaries, DigestKnownAnswerTest,
    testing::Values(KnownDigest {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        KnownDigest {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        KnownDigest {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        KnownDigest {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        KnownDigest {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        KnownDigest {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"}));

TEST(ComputeDigest, ADigestWithZeroBytesIsWhole)
{
    // Bytes 1 and 2 of this digest are zero; a copy that stopped there would lose the rest.
    const Digest digest = ComputeDigest(std::string_view("zero-35840"));
    EXPECT_EQ(digest[1], 0);
    EXPECT_EQ(AsBytes(digest), HexBytes("27000085b36ac1a2dfcce4c2fcf41a86"));
    EXPECT_NE(digest, ComputeDigest(std::string_view("zero-35841")));
}

TEST(ComputeDigest, AcceptsNoBytesWithoutABuffer)
{
    EXPECT_EQ(AsBytes(ComputeDigest(nullptr, 0)), HexBytes("d41d8cd98f00b204e9800998ecf8427e"));
}

Digest ReferenceMd5(const std::string& bytes)
{
    Digest digest {};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

TEST(ComputeDigest, AgreesWithOpenSslOnRandomInputs)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> shortLength(0, 300);
    std::uniform_int_distribution<size_t> longLength(0, 20000);
    for (int round = 0; round < 3000; ++round) {
        std::string input(round % 10 == 0 ? longLength(random) : shortLength(random), '\0');
        for (char& c : input)
            c = static_cast<char>(byte(random));
        ASSERT_EQ(ComputeDigest(input), ReferenceMd5(input)) << "length " << input.size();
    }
}

}  // namespace
}  // namespace tolvane
