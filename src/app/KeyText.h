#pragma once

#include <string>

namespace tolvane {

// The fixed key text of config.dat and of the encrypted payroll file header.
// The bank's format needs "mornglade"; TOLVANE_KEY_TEXT overrides it at run time.
const std::string& FixedKeyText();

}  // namespace tolvane
