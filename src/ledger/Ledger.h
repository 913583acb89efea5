#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ledger/LedgerDatabase.h"
#include "ledger/LedgerKey.h"
#include "ledger/LedgerRun.h"
#include "ledger/RepeatGuard.h"
#include "text/Text.h"

namespace tolvane {

class KeyedHash;

// "ledger.db" in `folder` (the working folder beside config.dat, or the current one).
std::string LedgerPathIn(const std::string& folder);

// The record of every encrypted file written, and the guard against sending
// the same pay twice. A ledger that cannot be used never stops an
// encryption: the front end tells the clerk its notes and goes on. One
// thread at a time may use a ledger (a worker thread may, once handed it).
//
//     Ledger ledger = Ledger::Open(LedgerPathIn(workDir));      // tell ledger.Notes()
//     LedgerRun run = PlannedRun(check, unitName, clock, ledger);
//     if (auto match = ledger.CheckBeforeEncrypt(run).match)    // ask RepeatText(*match)
//         MarkConfirmedRepeat(run, *match);                     // when the clerk goes ahead
//     ...EncryptPayroll...; AddWrittenFiles(run, outcome);
//     Text problem = ledger.Record(run);                        // tell it when not empty
class Ledger {
public:
    struct Options {
        int busyTimeoutMs = 3000;  // how long another program's write may hold us up
        bool readOnly = false;     // for listing: nothing is made, migrated or set aside
    };
    static Ledger Open(const std::string& path, const Options& options);
    static Ledger Open(const std::string& path) { return Open(path, Options {}); }

    Ledger(Ledger&& other) noexcept;
    Ledger& operator=(Ledger&& other) noexcept;
    ~Ledger();

    const std::string& Path() const { return m_path; }
    LedgerAccess Access() const { return m_database.access; }
    // What the opening found that the clerk should hear (GBK): a damaged
    // ledger set aside, a newer or unusable one, a key made anew.
    const std::vector<Text>& Notes() const { return m_database.notes; }

    // The pair hashes of a record text under this ledger's key; none without a key.
    PairHashes HashPairs(const Text& recordText);

    struct Guard {
        std::optional<RepeatMatch> match;  // the earlier run `planned` repeats
        Text note;                         // GBK, when the ledger could not be read
    };
    // Before anything is written: whether `planned` repeats an earlier run.
    Guard CheckBeforeEncrypt(const LedgerRun& planned);

    // Keeps `run` (setting its id), after its files stand. Empty when kept;
    // otherwise what the clerk is told (GBK).
    Text Record(LedgerRun& run);

    struct Listing {
        std::vector<LedgerRun> runs;  // newest first
        Text note;                    // GBK, when the ledger could not be read
    };
    Listing Runs(const RunSelection& selection);

private:
    Ledger() = default;

    std::string m_path;
    LedgerDatabase m_database;
    std::optional<LedgerKey> m_key;
    std::unique_ptr<KeyedHash> m_hash;
};

}  // namespace tolvane
