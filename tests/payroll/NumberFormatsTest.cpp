#include "workbook/NumberFormats.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(NumberFormats, FormatCodesThatShowDatesOrTimes)
{
    struct Case {
        const char* code;
        FormatKind kind;
    };
    constexpr FormatKind kDate = FormatKind::Date, kNumber = FormatKind::Number,
                         kDuration = FormatKind::Duration;
    const Case cases[] = {
        {"yyyy-mm-dd", kDate},
        {"yyyy/m/d", kDate},
        {"d/m/yy h:mm", kDate},
        {"mmm-yy", kDate},
        {"h:mm AM/PM", kDate},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\"", kDate},
        {"[h]:mm:ss", kDuration},
        {"[ss]", kDuration},
        {"[mm]:ss", kDuration},
        {"[h]:mm:ss;@", kDuration},
        {"yyyy\"unclosed", kDate},
        {"General", kNumber},
        {"0.00", kNumber},
        {"@", kNumber},
        {"0.00E+00", kNumber},
        {"#,##0.00_);[Red](#,##0.00)", kNumber},
        {"_(* #,##0_)", kNumber},
        {"[Green]0", kNumber},
        {"[$¥-804]#,##0.00", kNumber},
        {"\"Qty\"0", kNumber},
        {"0.00\"days\"", kNumber},
        {"0\\d", kNumber},
        {"\\s0", kNumber},
        {"0*s", kNumber},
        {"\"unclosed", kNumber},
        {"[$-804", kNumber},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCodeKind(c.code), c.kind) << c.code;
}

TEST(NumberFormats, BuiltInIds)
{
    for (uint32_t id : {14u, 17u, 22u, 27u, 31u, 36u, 45u, 47u, 50u, 57u, 58u})
        EXPECT_EQ(BuiltInFormatKind(id), FormatKind::Date) << id;
    EXPECT_EQ(BuiltInFormatKind(46), FormatKind::Duration);
    for (uint32_t id : {0u, 2u, 10u, 13u, 23u, 26u, 37u, 44u, 48u, 49u, 59u, 164u})
        EXPECT_EQ(BuiltInFormatKind(id), FormatKind::Number) << id;
}

}  // namespace
}  // namespace tolvane
