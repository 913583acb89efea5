#include "payroll/AccountIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(AccountIndex, KeepsTheLatestLineOfEveryAccountAcrossGrowth)
{
    AccountIndex index;
    EXPECT_FALSE(index.LatestLine("none"));
    constexpr int kAccounts = 5000;  // grows the table many times over
    for (int i = 0; i < kAccounts; ++i)
        EXPECT_FALSE(index.Remember("acc" + std::to_string(i), "first " + std::to_string(i)));
    for (int i = 0; i < kAccounts; i += 7)
        EXPECT_TRUE(index.Remember("acc" + std::to_string(i), std::string("again\0", 6)));
    EXPECT_EQ(index.size(), static_cast<size_t>(kAccounts));
    EXPECT_EQ(index.LatestLine("acc7"), std::string_view("again\0", 6));
    EXPECT_EQ(index.LatestLine("acc8"), "first 8");
    EXPECT_FALSE(index.LatestLine("acc"));
    EXPECT_FALSE(index.LatestLine(""));
    EXPECT_FALSE(index.Remember("", "empty account"));
    EXPECT_EQ(index.LatestLine(""), "empty account");

    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(index.LatestLine("acc8"));
    index.reserve(10);
    EXPECT_FALSE(index.Remember("acc8", "x"));
}

TEST(AccountIndex, FindsAnAccountKeptInsideItsLineAfterGrowth)
{
    AccountIndex index;
    // Copies, as the checks hand them over: the bytes are in the line, not the pointer.
    const std::string padded = "6228480012345678";
    const std::string prefix = "62284800";
    EXPECT_FALSE(index.Remember(padded, " 6228480012345678 ~|a~|1"));
    EXPECT_FALSE(index.Remember(prefix, "name~|6228480012345678~|2"));
    EXPECT_FALSE(index.Remember("absent", "6228480012345678~|c~|3"));
    for (int i = 0; i < 100; ++i)  // rehashes by the keys as stored
        EXPECT_FALSE(index.Remember("x" + std::to_string(i), "line"));
    EXPECT_EQ(index.LatestLine(padded), " 6228480012345678 ~|a~|1");
    EXPECT_EQ(index.LatestLine(prefix), "name~|6228480012345678~|2");
    EXPECT_EQ(index.LatestLine("absent"), "6228480012345678~|c~|3");
    EXPECT_FALSE(index.LatestLine("6228480012345"));
    EXPECT_TRUE(index.Remember(prefix, "again"));
    EXPECT_EQ(index.size(), 103u);
}

}  // namespace
}  // namespace tolvane
