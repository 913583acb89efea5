#pragma once

// Small builders shared by the output and verification suites: a passed
// payroll as validation leaves it, a fixed clock, the values of a form and a
// scratch folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "output/ApplicationForm.h"
#include "output/LocalClock.h"
#include "payroll/ValidationState.h"
#include "text/GbkLiteral.h"
#include "text/Text.h"

namespace tolvane::testing {

struct Record {
    Text account;
    Text name;  // GBK
    Text amount;
    int64_t cents;
};

inline Text YuanText(int64_t cents)
{
    std::string digits = std::to_string(cents);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits.insert(digits.size() - 2, ".");
}

// A payroll that passed validation, to be written as `dir`/`name`.
inline ValidationState PassedPayroll(const std::vector<Record>& records, const Text& unitNumber,
    const std::string& dir, const std::string& name)
{
    ValidationState check;
    for (const Record& r : records) {
        check.m_recordText += r.account + "~|" + r.name + "~|" + r.amount + "\r\n";
        check.m_totalCents += r.cents;
    }
    check.m_recordCount = static_cast<int>(records.size());
    check.m_otherBankCount = check.m_recordCount;
    check.m_valid = 1;
    check.m_passed = 1;
    check.m_totalText = YuanText(check.m_totalCents);
    check.m_unitNo = unitNumber;
    check.m_outDir = dir + "/";
    check.m_outName = name;
    check.m_outPath = check.m_outDir + name;
    return check;
}

// 7 March 2025, 14:05:07.042 local time.
inline LocalClock FixedClock(int second = 7, int millisecond = 42)
{
    LocalClock clock;
    clock.local.tm_year = 125;
    clock.local.tm_mon = 2;
    clock.local.tm_mday = 7;
    clock.local.tm_hour = 14;
    clock.local.tm_min = 5;
    clock.local.tm_sec = second;
    clock.millisecond = millisecond;
    return clock;
}

// A form's values for 3000 records written at FixedClock().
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

}  // namespace tolvane::testing
