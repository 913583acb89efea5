#include "payroll/ShownFigures.h"

#include <gtest/gtest.h>

#include <climits>

namespace tolvane {
namespace {

TEST(ShownFigures, GroupTheWholeYuanInThrees)
{
    const struct {
        int64_t cents;
        const char* shown;
    } cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {99999, "999.99"},
        {100000, "1,000.00"},
        {39200405, "392,004.05"},
        {100000000, "1,000,000.00"},
        {-100000, "-1,000.00"},
        {-99999, "-999.99"},
        {INT64_MAX, "92,233,720,368,547,758.07"},
        {INT64_MIN, "-92,233,720,368,547,758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupedYuan(c.cents), c.shown) << c.cents;
}

TEST(ShownFigures, GroupOnlyAnAmountTheRulesRead)
{
    const struct {
        const char* read;
        const char* shown;
    } cases[] = {
        {"392004.05", "392,004.05"},
        {"12.5", "12.50"},
        {"1000", "1,000.00"},
        {"0.01", "0.01"},
        // Refused amounts keep their bytes, which the table marks.
        {"", ""},
        {"12a4", "12a4"},
        {"1.005", "1.005"},
        {"99999999999999999999999", "99999999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownAmount(c.read), c.shown) << c.read;
}

TEST(ShownFigures, ShowAStoredDateYearFirst)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"03012027", "2027-01-03"},
        {"31122026", "2026-12-31"},
        // Anything that is not the eight digits stays as the header holds it.
        {"", ""},
        {"0301202", "0301202"},
        {"030120270", "030120270"},
        {"03-01-27", "03-01-27"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownDate(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace tolvane
