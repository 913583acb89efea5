#pragma once

#include <functional>

namespace tolvane {

// The points at which recording a run can be cut off; a kill at any of
// them must leave the written files and a ledger that opens. Tests stop a
// child process there.
enum class LedgerStep {
    Opened,      // the ledger is open, nothing of the run written yet
    RowWritten,  // the run's row is written, not yet committed
};

// Called at every step. Tests only: the program sets none.
using LedgerStepHook = std::function<void(LedgerStep step)>;
void SetLedgerStepHook(LedgerStepHook hook);
void ReachLedgerStep(LedgerStep step);

}  // namespace tolvane
