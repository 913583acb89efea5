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

}  // namespace
}  // namespace tolvane
