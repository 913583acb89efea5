#pragma once

#include <string>

namespace tolvane {

// The desktop's ledger, beside config.dat in the working folder; empty
// without a working folder, when no ledger is kept.
std::string DesktopLedgerPath();

}  // namespace tolvane
