#pragma once

#include "ledger/LedgerRun.h"
#include "ledger/RepeatGuard.h"
#include "output/EncryptPayroll.h"
#include "output/LocalClock.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

class Ledger;

// What the ledger will keep of the encryption about to run: the check's
// unit, source, count, total and pairs (hashed under `ledger`'s key), and
// the clock that also names and dates the files. `unitName` is GBK.
LedgerRun PlannedRun(
    const ValidationState& check, const Text& unitName, const LocalClock& clock, Ledger& ledger);

// The clerk went ahead although the guard found `match`.
void MarkConfirmedRepeat(LedgerRun& run, const RepeatMatch& match);

// The written files' paths and digests and the code, once `outcome` has put them on disk.
void AddWrittenFiles(LedgerRun& run, const EncryptOutcome& outcome);

}  // namespace tolvane
