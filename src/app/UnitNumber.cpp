#include "app/UnitNumber.h"

#include <algorithm>

#include "text/GbkLiteral.h"

namespace tolvane {

UnitRoute RouteUnitNumber(std::string_view unitNumber)
{
    // The entry field lets only digits be typed, so length and the routing
    // byte are all that is checked.
    if (unitNumber.size() != 9)
        return UnitRoute::Refused;
    switch (unitNumber[4]) {
    case '6':
        return UnitRoute::Menu;
    case '1':
        return UnitRoute::Notice;
    default:
        return UnitRoute::Refused;
    }
}

bool IsTypableUnitNumber(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const Text& UnitNumberErrorText()
{
    return GBK("代发业务单位编号有误，请核对后录入！");
}

const Text& NoticeText()
{
    return GBK("        "
               "我行已推出跨行代发功能（同时支持对本行和他行客户代发），前往网点柜台或登录“Lumaro”平台进行一"
               "次签约后，"
               "可在柜台、网银、Lumaro多渠道进行跨行或本行代发。如需使用原代发功能请下载使用本行代发系统加密"
               "软件加密：");
}

}  // namespace tolvane
