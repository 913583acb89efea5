#include <gtest/gtest.h>

#include "payroll/workbook/NumberFormats.h"

namespace tolvane {
namespace {

TEST(NumberFormats, FormatCodesThatShowDatesOrTimes)
{
    struct Case {
        const char* code;
        bool isDate;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", true},
        {"yyyy/m/d", true},
        {"d/m/yy h:mm", true},
        {"mmm-yy", true},
        {"h:mm AM/PM", true},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
        {"[h]:mm:ss", true},
        {"[ss]", true},
        {"General", false},
        {"0.00", false},
        {"@", false},
        {"0.00E+00", false},
        {"#,##0.00_);[Red](#,##0.00)", false},
        {"_(* #,##0_)", false},
        {"[Green]0", false},
        {"[$¥-804]#,##0.00", false},
        {"\"Qty\"0", false},
        {"0.00\"days\"", false},
        {"0\\d", false},
        {"\\s0", false},
        {"0*s", false},
        {"\"unclosed", false},
        {"[$-804", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDateFormatCode(c.code), c.isDate) << c.code;
}

TEST(NumberFormats, BuiltInDateIds)
{
    for (uint32_t id : {14u, 17u, 22u, 27u, 31u, 36u, 45u, 47u, 50u, 57u, 58u})
        EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
    for (uint32_t id : {0u, 2u, 10u, 13u, 23u, 26u, 37u, 44u, 48u, 49u, 59u, 164u})
        EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
}

}  // namespace
}  // namespace tolvane
