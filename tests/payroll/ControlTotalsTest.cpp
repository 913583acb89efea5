#include "payroll/ControlTotals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PayrollTestSupport.h"

namespace tolvane {
namespace {

using test::Shown;
using test::ValidateText;

TEST(ControlTotals, ParseWhatTheClerkTyped)
{
    struct Case {
        const char* text;
        bool valid;
        std::optional<int64_t> count, cents;
    };
    const Case cases[] = {
        {"", true, std::nullopt, std::nullopt},
        {"  ", true, std::nullopt, std::nullopt},
        {" 3000 ", true, 3000, 300000},
        {"1,234.5", false, std::nullopt, 123450},
        {"1234567.89", false, std::nullopt, 123456789},
        {"12,34", false, std::nullopt, std::nullopt},
        {"1.234", false, std::nullopt, std::nullopt},
        {"-5", false, std::nullopt, std::nullopt},
        {"12a", false, std::nullopt, std::nullopt},
        {"99999999999999999999", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool countValid = false, centsValid = false;
        EXPECT_EQ(ParseExpectedCount(c.text, countValid), c.count);
        EXPECT_EQ(ParseExpectedCents(c.text, centsValid), c.cents);
        EXPECT_EQ(countValid, c.valid || c.count.has_value());
        EXPECT_EQ(centsValid, c.valid || c.cents.has_value());
    }
}

TEST(ControlTotals, SayWhichFigureDiffersAndByHowMuch)
{
    const ValidationState state =
        ValidateText(Utf8ToGbk("6228480012345678~|张三~|1500\n6228480012345679~|李四~|100\n"));
    ASSERT_TRUE(state.m_passed);
    struct Case {
        std::optional<int64_t> count, cents;
        const char* message;  // empty when they match
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {2, 160000, ""},
        {3, std::nullopt, "总笔数与预期不符：预期3笔，读取2笔，少1笔"},
        {std::nullopt, 160050, "总金额与预期不符：预期1600.50元，读取1600.00元，少0.50元"},
        {1, 100000,
            "总笔数与预期不符：预期1笔，读取2笔，多1笔；总金额与预期不符：预期1000.00元，读取1600."
            "00元，多600.00元"},
    };
    for (const Case& c : cases) {
        const ControlCheck check = CheckControlTotals(state, ControlTotals {c.count, c.cents});
        EXPECT_EQ(Shown(check.message), c.message);
        EXPECT_EQ(check.matches, std::string(c.message).empty());
    }
}

}  // namespace
}  // namespace tolvane
