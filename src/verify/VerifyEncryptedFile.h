#pragma once

#include <string>

#include "file/FileIo.h"
#include "text/Text.h"

namespace tolvane {

// Checks an encrypted payroll file against the unit number and the
// verification code typed by the user (GBK). True means "验证成功".
[[nodiscard]] bool VerifyEncryptedFile(const ByteInput& file, const Text& unitNumber, const Text& code);

}  // namespace tolvane
