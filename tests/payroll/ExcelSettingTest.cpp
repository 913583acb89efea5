#include "payroll/ExcelSetting.h"

#include <gtest/gtest.h>

#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

enum class Verdict {
    Accepted,
    NotInteger,
    OutOfRange
};

struct ColumnCase {
    const char* typed;
    Verdict verdict;
    int stored;  // when accepted
};

class ColumnInput : public ::testing::TestWithParam<ColumnCase> { };

TEST_P(ColumnInput, IsCheckedAsAnIntegerFrom1To255)
{
    const ColumnCase& c = GetParam();
    ExcelSetting setting;
    const auto problem = ApplyExcelSettingInput(setting, {c.typed, "2", "3", GBK("工资表")});
    switch (c.verdict) {
    case Verdict::Accepted:
        ASSERT_FALSE(problem);
        EXPECT_EQ(setting.m_accountCol, c.stored);
        EXPECT_EQ(setting.m_sheetName, GBK("工资表"));
        break;
    case Verdict::NotInteger:
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, GBK("请输入一个整数。"));
        break;
    case Verdict::OutOfRange:
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, GBK("请输入一个 1 至 255 之间的整数。"));
        break;
    }
    if (problem) {
        EXPECT_EQ(problem->field, ExcelSettingField::AccountCol);
        EXPECT_EQ(setting.m_accountCol, 1);
        EXPECT_EQ(setting.m_sheetName, "Sheet1");
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, ColumnInput,
    ::testing::Values(ColumnCase {"1", Verdict::Accepted, 1}, ColumnCase {"255", Verdict::Accepted, 255},
        ColumnCase {"007", Verdict::Accepted, 7}, ColumnCase {" 5 ", Verdict::Accepted, 5},
        ColumnCase {"+5", Verdict::Accepted, 5}, ColumnCase {"0", Verdict::OutOfRange, 0},
        ColumnCase {"256", Verdict::OutOfRange, 0}, ColumnCase {"-5", Verdict::OutOfRange, 0},
        ColumnCase {"99999999999999999999", Verdict::OutOfRange, 0}, ColumnCase {"", Verdict::NotInteger, 0},
        ColumnCase {" ", Verdict::NotInteger, 0}, ColumnCase {"+", Verdict::NotInteger, 0},
        ColumnCase {"5a", Verdict::NotInteger, 0}, ColumnCase {"1 2", Verdict::NotInteger, 0},
        ColumnCase {"2.0", Verdict::NotInteger, 0}));

TEST(ExcelSettingInput, FieldsBeforeTheBadOneAreStoredAndTheRestKept)
{
    ExcelSetting setting;
    const auto problem = ApplyExcelSettingInput(setting, {"4", "5", "0", GBK("工资表")});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, ExcelSettingField::AmountCol);
    EXPECT_EQ(setting.m_accountCol, 4);
    EXPECT_EQ(setting.m_nameCol, 5);
    EXPECT_EQ(setting.m_amountCol, 3);
    EXPECT_EQ(setting.m_sheetName, "Sheet1");
}

TEST(ExcelSettingInput, AllValidStoresEverythingAndAnEmptySheetName)
{
    ExcelSetting setting;
    EXPECT_FALSE(ApplyExcelSettingInput(setting, {"2", "3", "4", ""}));
    EXPECT_EQ(setting.m_accountCol, 2);
    EXPECT_EQ(setting.m_nameCol, 3);
    EXPECT_EQ(setting.m_amountCol, 4);
    EXPECT_EQ(setting.m_sheetName, "");
}

}  // namespace
}  // namespace tolvane
