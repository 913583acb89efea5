#include "payroll/ReadFigures.h"

#include <gtest/gtest.h>

#include <string>

#include "PayrollTestSupport.h"
#include "payroll/ControlTotals.h"

namespace tolvane {
namespace {

using test::MixedPayroll;
using test::Shown;
using test::ValidateText;

TEST(ReadFigures, StandBesideAFailedCheck)
{
    const ValidationState state = MixedPayroll();
    EXPECT_FALSE(state.m_passed);
    const ReadFigures figures = CountRead(state.m_records);
    EXPECT_EQ(figures.records, 4);
    EXPECT_EQ(figures.errors, 2);
    EXPECT_EQ(figures.warnings, 2);
    EXPECT_EQ(figures.validCents, 160000);
    EXPECT_EQ(Shown(ReadFiguresLine(figures)), "已读取4笔，错误2笔，警告2笔，有效金额合计1600.00元");
}

TEST(ReadFigures, SayWhenNotEveryRecordWasKept)
{
    // A text source keeps the results of its first 3,000 records only.
    std::string source;
    for (int i = 0; i < 3002; ++i)
        source += std::to_string(6228480000000000LL + i) + (i == 0 ? "~|a~|1\n" : "~|zhang~|1\n");
    const ValidationState state = ValidateText(source);
    const ReadFigures figures = CountRead(state.m_records);
    EXPECT_EQ(figures.records, 3002);
    EXPECT_EQ(figures.kept, 3000);
    EXPECT_EQ(Shown(ReadFiguresLine(figures)),
        "已读取3002笔，其中前3000笔：错误1笔，警告0笔，有效金额合计2999.00元");
    EXPECT_TRUE(CheckControlTotals(state, ControlTotals {3002, std::nullopt}).matches);
}

// An expected total is compared with every amount read, not with the valid
// ones: the line names that figure too, as the control check's message does.
TEST(ReadFigures, NameTheAmountAnExpectedTotalIsComparedWith)
{
    std::string many;
    for (int i = 0; i < 3002; ++i)
        many += std::to_string(6228480000000000LL + i) + (i == 0 ? "~|a~|1\n" : "~|zhang~|1\n");
    struct Case {
        const char* what;
        ValidationState state;
        const char* line;
        const char* control;
    };
    const Case cases[] = {
        {"errors among the records", MixedPayroll(),
            "已读取4笔，错误2笔，警告2笔，读取金额合计51612.01元，有效金额合计1600.00元",
            "总金额与预期不符：预期1600.00元，读取51612.01元，多50012.01元"},
        // The figure covers every record read, not only the kept ones.
        {"not every record kept", ValidateText(many),
            "已读取3002笔，读取金额合计3002.00元，其中前3000笔：错误1笔，警告0笔，有效金额合计2999.00元",
            "总金额与预期不符：预期1600.00元，读取3002.00元，多1402.00元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Shown(ReadFiguresLine(CountRead(c.state.m_records), c.state.m_totalCents)), c.line);
        EXPECT_EQ(
            Shown(CheckControlTotals(c.state, ControlTotals {std::nullopt, 160000}).message), c.control);
    }
}

}  // namespace
}  // namespace tolvane
