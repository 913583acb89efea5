#pragma once

#include <optional>
#include <string>

#include "file/FileIo.h"
#include "output/PayrollFile.h"
#include "payroll/PayrollRecord.h"
#include "text/Text.h"

namespace tolvane {

// What an encrypted payroll file holds once it has verified: its header and
// its records in file order (accounts and amounts trimmed, as the
// verification reads them).
struct EncryptedPayroll {
    PayrollHeader header;
    PayrollRecords records;
};

// Reads an encrypted payroll file after every check of the verification;
// empty for a file that does not verify with this unit number and
// verification code (GBK), so nothing of such a file is ever shown.
std::optional<EncryptedPayroll> ReadEncryptedFile(
    const ByteInput& file, const Text& unitNumber, const Text& code);

// Checks an encrypted payroll file against the unit number and the
// verification code typed by the user (GBK). True means "验证成功".
[[nodiscard]] bool VerifyEncryptedFile(const ByteInput& file, const Text& unitNumber, const Text& code);

}  // namespace tolvane
