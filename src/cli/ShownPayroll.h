#pragma once

#include <optional>
#include <string>

#include "file/FileIo.h"
#include "text/Text.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane::cli {

// What "show --json" prints for a file that verified: the header's values
// and every record, one compact JSON object (no line end), written while the
// file is read with this unit number and verification code (GBK), without
// keeping its records; empty for a file that does not verify.
std::optional<std::string> ReadShownPayrollJson(
    const ByteInput& file, const Text& unitNumber, const Text& code);

}  // namespace tolvane::cli
