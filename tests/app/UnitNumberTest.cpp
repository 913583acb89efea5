#include "app/UnitNumber.h"

#include <gtest/gtest.h>

#include "text/GbkConvert.h"

namespace tolvane {
namespace {

TEST(RouteUnitNumber, GoesByLengthAndTheFifthByte)
{
    struct {
        std::string unitNumber;
        UnitRoute route;
    } cases[] = {
        {"123465789", UnitRoute::Menu},
        {"000010000", UnitRoute::Notice},
        {"000020000", UnitRoute::Refused},
        {"00006000", UnitRoute::Refused},
        {"0000600000", UnitRoute::Refused},
        {"", UnitRoute::Refused},
        {"abcd6efgh", UnitRoute::Menu},  // the other bytes are not examined
        {"600000000", UnitRoute::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteUnitNumber(c.unitNumber), c.route) << c.unitNumber;
}

TEST(UnitNumberTexts, AreCompleteInGbk)
{
    // Every character must exist in GBK: a lost one would show as "?".
    EXPECT_EQ(GbkToUtf8(UnitNumberErrorText()), "代发业务单位编号有误，请核对后录入！");
    EXPECT_EQ(UnitNumberErrorText().size(), 36u);

    const Text& notice = NoticeText();
    EXPECT_EQ(notice.find('?'), Text::npos);
    EXPECT_EQ(notice.find_first_not_of(' '), 8u);
    EXPECT_NE(GbkToUtf8(notice).find("“Lumaro”平台"), std::string::npos);
    EXPECT_EQ(GbkToUtf8(notice).substr(GbkToUtf8(notice).size() - 3), "：");
}

}  // namespace
}  // namespace tolvane
