// The cipher set up on a thread of its own while other threads already
// encipher: each of them waits for the set-up or finds it done, and gets
// the published answer. This executable links no crypto library, and its
// first cipher calls are the ones below, so they meet the warm-up running.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "crypto/CipherWarmUp.h"
#include "crypto/TextCipher.h"

namespace tolvane {
namespace {

// The AES standard's example block under the key 000102...0f.
bool EnciphersThePublishedBlock()
{
    TextCipher cipher;
    cipher.SetKey(HexBytes("000102030405060708090a0b0c0d0e0f"));
    const Result<std::string> sealed = cipher.Encrypt(HexBytes("00112233445566778899aabbccddeeff"));
    return sealed && *sealed == HexBytes("69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(CipherWarmUp, CipherCallsMeetingTheWarmUpGiveThePublishedBlock)
{
    constexpr int kCallers = 4;
    bool answers[kCallers] = {};
    {
        const CipherWarmUp warmUp;
        std::vector<std::thread> callers;
        for (bool& answer : answers)
            callers.emplace_back([&answer] { answer = EnciphersThePublishedBlock(); });
        for (std::thread& caller : callers)
            caller.join();
    }
    for (const bool answer : answers)
        EXPECT_TRUE(answer);
    // Once the cipher is in use a warm-up has nothing left to do.
    {
        const CipherWarmUp late;
    }
    EXPECT_TRUE(EnciphersThePublishedBlock());
}

}  // namespace
}  // namespace tolvane
