#include "verify/RecordAmount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tolvane {
namespace {

// The pieces between dots count as a split cuts them: a last empty piece is
// none, and only a text of exactly two pieces has decimals.
TEST(RecordAmountTest, PiecesBetweenDots)
{
    struct Case {
        std::string_view amount;
        std::optional<int64_t> cents;
    };
    const Case cases[] = {
        {"", 0},
        {".", 0},
        {"12", 1200},
        {"12.5", 1250},
        {"12.05", 1205},
        {"12.", 1200},
        {".5", 50},
        {"1.5.", 150},
        {"1.2.3", 100},
        {"1..5", 100},
        {"1.x", 100},
        {"12.345", std::nullopt},
        {"1000000000000.00", 100000000000000},
        {"1000000000001.00", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordAmountCents(c.amount), c.cents) << "[" << c.amount << "]";
}

}  // namespace
}  // namespace tolvane
