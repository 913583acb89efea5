#include "payroll/PayrollRecord.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(RecordsOfRecordText, SplitsEachLineIntoItsFields)
{
    struct Case {
        const char* what;
        Text recordText;
        PayrollRecords records;
    } const cases[] = {
        {"empty", "", {}},
        {"as validation writes it", "6222020200112233~|Li~|1500.5\r\n1234567890~|Wang~|0.05\r\n",
            {{1, "6222020200112233", "Li", "1500.5", 150050}, {2, "1234567890", "Wang", "0.05", 5}}},
        {"a name holding the separator stays whole", "1234567890~|a~|b~|12\r\n",
            {{1, "1234567890", "a~|b", "12", 1200}}},
        {"empty fields of a failed record", "~|~|\r\n", {{1, "", "", "", 0}}},
        {"last line without its end", "1234567890~|Li~|7", {{1, "1234567890", "Li", "7", 700}}},
        {"an amount the rules refuse reads as they read it", "1234567890~|Li~|-3\r\n",
            {{1, "1234567890", "Li", "-3", -300}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordsOfRecordText(c.recordText), c.records) << c.what;
}

}  // namespace
}  // namespace tolvane
