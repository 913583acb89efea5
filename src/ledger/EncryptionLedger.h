#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/Ledger.h"
#include "ledger/LedgerRun.h"
#include "ledger/RepeatGuard.h"
#include "output/EncryptPayroll.h"
#include "output/LocalClock.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// One encryption's dealings with the ledger, for a front end that asks the
// clerk: the guard before anything is written, the record once the files
// stand, and everything the ledger had to say gathered into one text. A
// ledger that cannot be used only adds to that text.
class EncryptionLedger {
public:
    // Opens the ledger at `path` and asks it about `check`'s run, dated by
    // `clock` as its files will be. An empty path keeps no ledger at all.
    EncryptionLedger(
        const std::string& path, const ValidationState& check, const Text& unitName, const LocalClock& clock);

    // The earlier run this one repeats; the clerk is asked before going on.
    const std::optional<RepeatMatch>& Match() const { return m_match; }
    // The sentence naming that run and the question after it (GBK).
    Text RepeatQuestionText() const;
    // The clerk went ahead all the same.
    void ConfirmRepeat();

    // Keeps the run once `outcome` has written its encrypted file.
    void Record(const EncryptOutcome& outcome);

    // What the clerk has not been told yet, one note a line ("\r\n"), each
    // note once; empty when there is nothing to tell.
    Text TakeNotes();

private:
    void Note(const Text& note);

    std::optional<Ledger> m_ledger;
    LedgerRun m_run;
    std::optional<RepeatMatch> m_match;
    std::vector<Text> m_notes;
    size_t m_told = 0;
};

}  // namespace tolvane
