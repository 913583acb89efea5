#include "output/PayrollFile.h"

#include <gtest/gtest.h>

#include "support/FixedClock.h"

namespace tolvane {
namespace {

TEST(VerificationCode, MillisecondsFirstThenSecondsWithLeadingZeros)
{
    struct Case {
        int second;
        int millisecond;
        const char* code;
    } const cases[] = {
        {7, 42, "04207"},
        {0, 0, "00000"},
        {59, 999, "99959"},
        {60, 1000, "99959"},  // a leap second or a bad reading still gives five digits
        {-1, -5, "00000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerificationCode(test::ClockAt(2025, 3, 7, 14, 5, c.second, c.millisecond)), c.code)
            << c.second << "s " << c.millisecond << "ms";
}

TEST(EncryptedPayrollBytes, LengthByteIsTheWholeBlockLengthOfTheHeader)
{
    struct Case {
        size_t headerBytes;
        unsigned char lengthByte;
    } const cases[] = {{1, 16}, {40, 48}, {48, 48}, {49, 64}, {255, 0}};
    for (const Case& c : cases) {
        const std::string bytes =
            EncryptedPayrollBytes(Text(c.headerBytes, '7'), "6222020200112233~|Li~|1\r\n");
        if (c.lengthByte == 0) {
            // 256 bytes of header cannot be recorded in one byte: no file at all.
            EXPECT_TRUE(bytes.empty()) << c.headerBytes;
            continue;
        }
        ASSERT_FALSE(bytes.empty()) << c.headerBytes;
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.lengthByte) << c.headerBytes;
        EXPECT_EQ(bytes.size(), 1 + 16 + c.lengthByte + 16 + 32u) << c.headerBytes;
    }
}

TEST(HeaderText, JoinsTheSixFieldsWithBars)
{
    const PayrollHeader header {"110060001", 2, 150050, "07032025", 60, "04207"};
    EXPECT_EQ(HeaderText(header), "110060001|2|150050|07032025|60|04207");
    const PayrollHeader big {"110060001", 3000, 15000000000, "31122025", 98999, "00000"};
    EXPECT_EQ(HeaderText(big), "110060001|3000|15000000000|31122025|98999|00000");
}

}  // namespace
}  // namespace tolvane
