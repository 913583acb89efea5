#include "output/ApplicationForm.h"

#include <gtest/gtest.h>

#include "output/ApplicationForm.h"
#include "support/ExampleForm.h"
#include "support/FileBytes.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {
namespace {

using test::ReadAll;

TextList Rows(const Text& form)
{
    TextList rows;
    SplitText(form, "\r\n", rows);
    return rows;
}

TEST(ApplicationForm, MatchesTheBankFormByteForByte)
{
    const std::string expected = ReadAll(TOLVANE_TEST_DATA "/output/form_3000_records.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ApplicationFormText(test::ExampleFormValues()), expected);
}

TEST(ApplicationForm, EveryBoxRowIsEightyTwoBytesAndNoCrIsDoubled)
{
    const Text form = ApplicationFormText(test::ExampleFormValues());
    const TextList rows = Rows(form);
    ASSERT_EQ(rows.size(), 42u);
    EXPECT_EQ(rows[0].size(), 61u);
    for (size_t i = 1; i <= 40; ++i)
        EXPECT_EQ(rows[i].size(), 82u) << "row " << i + 1;
    EXPECT_EQ(rows[41], "\t");
    EXPECT_EQ(form.substr(form.size() - 3), "\t\r\n");
    EXPECT_EQ(form.find("\r\r"), Text::npos);
}

TEST(ApplicationForm, LongValueWidensOnlyItsOwnRow)
{
    ApplicationFormValues values = test::ExampleFormValues();
    values.unitName = GBK("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");  // 60 bytes
    const TextList rows = Rows(ApplicationFormText(values));
    EXPECT_EQ(rows[4].size(), 82u + 4);
    EXPECT_NE(rows[4].find(values.unitName + GBK("┃")), Text::npos);
    EXPECT_EQ(rows[2].size(), 82u);
    EXPECT_EQ(rows[6].size(), 82u);
}

TEST(ApplicationForm, ValuesComeFromTheCheckAndTheClock)
{
    ValidationState check = test::PassedPayroll({{"6222020200112233", GBK("李四"), "1500.50", 150050}},
        "110060001", "/out", "I00001100ZIRA070320251405.DAT");
    check.m_ownBankCount = 1;
    check.m_otherBankCount = 0;
    const ApplicationFormValues values =
        FormValuesFor(check, GBK("单位"), "04207", test::ClockAt(2025, 3, 7, 14, 5, 7, 42));
    EXPECT_EQ(values.unitNumber, "110060001");
    EXPECT_EQ(values.unitName, GBK("单位"));
    EXPECT_EQ(values.fileName, "I00001100ZIRA070320251405.DAT");
    EXPECT_EQ(values.code, "04207");
    EXPECT_EQ(values.recordCount, 1);
    EXPECT_EQ(values.totalText, "1500.50");
    EXPECT_EQ(values.ownBankCount, 1);
    EXPECT_EQ(values.otherBankCount, 0);
    EXPECT_EQ(values.createdAt, "2025-03-07 14:05:07");

    check.m_outName = "工资.DAT";  // a path in UTF-8 enters the form as GBK
    EXPECT_EQ(
        FormValuesFor(check, "", "", test::ClockAt(2025, 3, 7, 14, 5, 7, 42)).fileName, GBK("工资.DAT"));
}

}  // namespace
}  // namespace tolvane
