#pragma once

// The values of a counter application form, for the suites of the form and
// of its printed layout.

#include "output/ApplicationForm.h"
#include "text/GbkLiteral.h"

namespace tolvane::test {

// 3000 records written on 7 March 2025 at 14:05:07.
inline ApplicationFormValues ExampleFormValues()
{
    ApplicationFormValues values;
    values.unitNumber = "110060001";
    values.unitName = GBK("测试单位有限公司");
    values.fileName = "I00001100ZIRA070320251405.DAT";
    values.code = "04207";
    values.recordCount = 3000;
    values.totalText = "1234.56";
    values.ownBankCount = 1200;
    values.otherBankCount = 1800;
    values.createdAt = "2025-03-07 14:05:07";
    return values;
}

}  // namespace tolvane::test
