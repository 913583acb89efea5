#pragma once

#include <string_view>

#include "text/Text.h"

namespace tolvane {

// Where the entry screen sends a unit number: nine bytes whose fifth byte is
// "6" open the function menu, "1" the notice; anything else is refused.
enum class UnitRoute {
    Refused,
    Menu,
    Notice
};

UnitRoute RouteUnitNumber(std::string_view unitNumber);

// Whether `text` is what the entry field lets be typed: digits only. A unit
// number from anywhere else must pass this before it is routed, since every
// other byte would end up in the file name and the header unexamined.
bool IsTypableUnitNumber(std::string_view text);

// GBK texts of the entry screen and the notice.
const Text& UnitNumberErrorText();  // "代发业务单位编号有误，请核对后录入！"
const Text& NoticeText();           // the notice, with its eight leading spaces

}  // namespace tolvane
