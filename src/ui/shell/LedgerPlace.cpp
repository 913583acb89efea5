#include "ui/shell/LedgerPlace.h"

#include "ledger/Ledger.h"
#include "ui/shell/AppValues.h"

namespace tolvane {

std::string DesktopLedgerPath()
{
    const std::string& folder = ApplicationValues().g_workDir;
    return folder.empty() ? std::string() : LedgerPathIn(folder);
}

}  // namespace tolvane
