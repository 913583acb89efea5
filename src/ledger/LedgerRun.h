#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/PairHashes.h"
#include "text/Text.h"

namespace tolvane {

class SqliteConnection;

// One encryption as the ledger keeps it. Paths are in the platform's
// encoding, texts GBK, digests SHA-256 in hex. No account, name or amount of
// a record is kept: only their keyed hashes.
struct LedgerRun {
    int64_t id = 0;         // increasing in the order of recording; 0 before that
    int64_t timeUnix = 0;   // when it was encrypted, in seconds since 1970
    std::string timeLocal;  // the same as the clerk's clock read it, "YYYY-MM-DD HH:MM:SS"
    Text unitNumber;
    Text unitName;
    std::string sourcePath;
    int64_t sourceSize = 0;
    std::string sourceSha256;
    std::string datPath;
    std::string datSha256;
    std::string formPath;
    std::string formSha256;  // empty when the form could not be written
    int64_t recordCount = 0;
    int64_t totalCents = 0;
    int64_t ownBankCount = 0;
    int64_t otherBankCount = 0;
    Text code;
    std::string version;  // of the program that wrote it
    bool confirmedRepeat = false;
    int64_t repeatOf = 0;  // the id of the earlier run the clerk chose to repeat; 0: none
    PairHashes pairs;
};

// The ledger's table and its index, made in the schema's first version.
extern const char* const kLedgerSchema;

// Adds `run` and returns the id it got; empty with SQLite's code in `result` when that failed.
std::optional<int64_t> InsertRun(SqliteConnection& db, const LedgerRun& run, int& result);

// Which runs to read; empty members select all.
struct RunSelection {
    std::optional<Text> unitNumber;
    std::optional<std::string> month;  // "YYYY-MM" of the local time
    std::optional<int64_t> sinceUnix;  // at that second or later (or any time after a clock went back)
    bool withPairs = false;
};

// The selected runs, newest (highest id) first; `result` is SQLite's code.
std::vector<LedgerRun> SelectRuns(SqliteConnection& db, const RunSelection& selection, int& result);

// The number of runs whose pair hashes were made with another key than `keyId`.
int64_t RunsHashedWithOtherKeys(SqliteConnection& db, const std::string& keyId, int& result);

}  // namespace tolvane
