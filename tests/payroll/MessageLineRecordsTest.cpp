#include "payroll/MessageLineRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "PayrollTestSupport.h"

namespace tolvane {
namespace {

using test::MixedPayroll;
using test::Shown;
using test::ValidateText;

TEST(MessageLineRecords, EveryMessageLineNamesItsRecord)
{
    const ValidationState state = MixedPayroll();
    // 验证失败！ / 警告信息： / the repeat of record 3 / 错误信息： / record 2's header and
    // two messages / record 4's header and two messages / the empty line after the last break.
    const std::vector<int64_t> lines = MessageLineRecords(state);
    EXPECT_EQ(lines, (std::vector<int64_t> {0, 0, 3, 0, 2, 2, 2, 4, 4, 4, 0})) << Shown(state.m_messageText);
    EXPECT_EQ(FirstMessageLine(lines, 3), 2);
    EXPECT_EQ(FirstMessageLine(lines, 2), 4);
    EXPECT_EQ(FirstMessageLine(lines, 4), 7);
    EXPECT_EQ(FirstMessageLine(lines, 1), -1);
}

TEST(MessageLineRecords, ARawLineWithALoneCarriageReturnTakesTwoLines)
{
    const ValidationState state =
        ValidateText(Utf8ToGbk("6228480012345678~|张\r三~|0\n6228480012345679~|李四~|-1\n"));
    // 验证失败！ / 错误信息： / "[1行][6228480012345678~|张" / "三~|0]:" / its message /
    // record 2's header and its two messages / the empty line after the last break.
    EXPECT_EQ(MessageLineRecords(state), (std::vector<int64_t> {0, 0, 1, 1, 1, 2, 2, 2, 0}))
        << Shown(state.m_messageText);
}

TEST(MessageLineRecords, FileWideErrorsBelongToNoRecord)
{
    // A zero amount fails the record and the file: "总金额为0" follows the
    // record's messages without a line break of its own.
    const ValidationState state = ValidateText(Utf8ToGbk("6228480012345678~|张三~|0\n"));
    const std::vector<int64_t> lines = MessageLineRecords(state);
    ASSERT_EQ(lines.size(), 5u) << Shown(state.m_messageText);
    EXPECT_EQ(lines[2], 1);
    EXPECT_EQ(lines[4], 0);  // "总金额为0"
}

}  // namespace
}  // namespace tolvane
