#pragma once

#include <string>

#include "text/Text.h"

namespace tolvane {

// Checks an encrypted payroll file against the unit number and the
// verification code typed by the user (GBK). True means "验证成功".
bool VerifyEncryptedFile(const std::string& path, const Text& unitNumber, const Text& code);

}  // namespace tolvane
