#pragma once

// A passed payroll as validation leaves it, for the output and verification
// suites, the command-line tool's suite and the encryption benchmark.

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane::test {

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
    check.m_valid = true;
    check.m_passed = true;
    check.m_totalText = YuanText(check.m_totalCents);
    check.m_unitNo = unitNumber;
    check.m_outDir = dir + "/";
    check.m_outName = name;
    check.m_outPath = check.m_outDir + name;
    return check;
}

}  // namespace tolvane::test
