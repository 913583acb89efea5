#pragma once

#include <string>

#include "verify/VerifyEncryptedFile.h"

namespace tolvane::cli {

// What "show --json" prints for a file that verified: the header's values
// and every record, one compact JSON object (no line end).
std::string ShownPayrollJson(const EncryptedPayroll& payroll);

}  // namespace tolvane::cli
