#pragma once

#include <string>

#include "output/LocalClock.h"
#include "text/Text.h"

namespace tolvane {

// What an error list's first line names: the source its records come from,
// whose payroll it is and when the list was written.
struct ErrorListTitle {
    std::string sourcePath;  // platform encoding; its file name is shown
    Text unitName;           // GBK; may be empty
    Text unitNumber;         // may be empty
    LocalClock clock;
};

// The first line, GBK, one line whatever the names hold:
// "数据来源：六月工资.xlsx　代发单位：某某公司（110060001）　导出时间：2027-01-03 16:32".
// A part with nothing to name is left out, the unit's number or name alone
// stands for the unit.
Text ErrorListTitleText(const ErrorListTitle& title);

}  // namespace tolvane
