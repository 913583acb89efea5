#pragma once

#include <string>

namespace tolvane {

// The fixed key text of config.dat and of the encrypted payroll file header.
// The bank's format needs "mornglade"; TOLVANE_KEY_TEXT overrides it at run time.
const std::string& FixedKeyText();

// The key text for a given value of TOLVANE_KEY_TEXT (null when it is not set):
// the value when it is set and not empty, otherwise the default.
std::string KeyTextFor(const char* environmentValue);

}  // namespace tolvane
