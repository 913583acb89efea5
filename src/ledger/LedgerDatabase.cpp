#include "ledger/LedgerDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "base/ondemand/OnDemandProbes.h"
#include "ledger/LedgerRun.h"
#include "ledger/LedgerTexts.h"
#include "output/ClockText.h"
#include "output/LocalClock.h"

namespace tolvane {

namespace fs = std::filesystem;

namespace {

bool IsDamage(int result)
{
    return result == SQLITE_NOTADB || result == SQLITE_CORRUPT;
}

enum class Opening {
    Done,
    Damaged
};

void MakeUnavailable(LedgerDatabase& ledger, const std::string& path, Text reason)
{
    ledger.db.reset();
    ledger.access = LedgerAccess::Unavailable;
    ledger.notes.push_back(LedgerUnopenedText(path, reason));
    ledger.reason = std::move(reason);
}

// The reason of SQLite's failure `result` on the ledger's connection.
Text ReasonOf(const LedgerDatabase& ledger, int result)
{
    return LedgerReasonText(result, ledger.db ? ledger.db->Message() : std::string());
}

// A free name beside `path` for a damaged ledger, and its WAL beside it.
std::string SetAsideName(const std::string& path)
{
    const std::string base = path + ".damaged-" + FormatClock(ReadLocalClock(), "%Y%m%d-%H%M%S");
    std::string name = base;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(name, error)) || fs::exists(name + "-wal", error); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool SetAside(const std::string& path, std::string& setAside)
{
    setAside = SetAsideName(path);
    std::error_code error;
    fs::rename(path, setAside, error);
    if (error)
        return false;
    // Its journal files go with it, so the new ledger never takes them for its own.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (fs::exists(fs::symlink_status(path + suffix, error)))
            fs::rename(path + suffix, setAside + suffix, error);
    return true;
}

Opening Attempt(const std::string& path, int busyTimeoutMs, bool readOnly, LedgerDatabase& ledger)
{
    int result = SQLITE_OK;
    ledger.db = SqliteConnection::Open(path, !readOnly, result);
    if (result != SQLITE_OK) {
        MakeUnavailable(ledger, path, ReasonOf(ledger, result));
        return Opening::Done;
    }
    sqlite3_busy_timeout(ledger.db->Handle(), busyTimeoutMs);
    SqliteConnection& db = *ledger.db;

    std::string version;
    result = db.QueryText("PRAGMA user_version", version);
    if (IsDamage(result))
        return Opening::Damaged;
    if (result != SQLITE_OK) {
        MakeUnavailable(ledger, path, ReasonOf(ledger, result));
        return Opening::Done;
    }
    const long long schema = std::atoll(version.c_str());
    if (schema > kLedgerSchemaVersion) {
        ledger.db.reset();
        ledger.access = LedgerAccess::Newer;
        ledger.reason = LedgerNewerReason();
        ledger.notes.push_back(LedgerNewerText(path));
        return Opening::Done;
    }
    std::string check;
    result = db.QueryText("PRAGMA quick_check", check);
    if (IsDamage(result) || (result == SQLITE_OK && check != "ok"))
        return Opening::Damaged;
    if (result != SQLITE_OK) {
        MakeUnavailable(ledger, path, ReasonOf(ledger, result));
        return Opening::Done;
    }

    if (readOnly || db.IsReadOnly()) {
        ledger.access = LedgerAccess::ReadOnly;
        ledger.reason = LedgerReasonText(SQLITE_READONLY, {});
    } else {
        // Readers then never wait for a writer, and a killed writer leaves
        // nothing a later opening cannot roll back.
        std::string mode;
        (void)db.QueryText("PRAGMA journal_mode=WAL", mode);
        if (schema < kLedgerSchemaVersion) {
            const std::string migrate = std::string("BEGIN IMMEDIATE;") + kLedgerSchema +
                "PRAGMA user_version = " + std::to_string(kLedgerSchemaVersion) + "; COMMIT;";
            result = db.Execute(migrate.c_str());
            if (result != SQLITE_OK) {
                (void)db.Execute("ROLLBACK");
                if (IsDamage(result))
                    return Opening::Damaged;
                MakeUnavailable(ledger, path, ReasonOf(ledger, result));
                return Opening::Done;
            }
        }
        ledger.access = LedgerAccess::ReadWrite;
    }
    std::string any;
    ledger.empty = db.QueryText("SELECT 1 FROM runs LIMIT 1", any) != SQLITE_OK || any.empty();
    return Opening::Done;
}

}  // namespace

LedgerDatabase OpenLedgerDatabase(const std::string& path, int busyTimeoutMs, bool readOnly)
{
    LedgerDatabase ledger;
    // SQLite is loaded on first use; a call into a missing library would end the program.
    if (!SqliteLoads()) {
        MakeUnavailable(ledger, path, LedgerNoSqliteReason());
        return ledger;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        MakeUnavailable(ledger, path, LedgerNotAFileReason());
        return ledger;
    }

    if (Attempt(path, busyTimeoutMs, readOnly, ledger) == Opening::Done)
        return ledger;
    ledger.db.reset();
    // Only a ledger opened for writing is set aside and begun anew.
    if (readOnly) {
        MakeUnavailable(ledger, path, LedgerReasonText(SQLITE_CORRUPT, {}));
        return ledger;
    }
    std::string setAside;
    if (!SetAside(path, setAside)) {
        MakeUnavailable(ledger, path, LedgerReasonText(SQLITE_CORRUPT, {}));
        return ledger;
    }
    ledger.notes.push_back(LedgerDamagedText(path, setAside));
    if (Attempt(path, busyTimeoutMs, false, ledger) == Opening::Damaged)
        MakeUnavailable(ledger, path, LedgerReasonText(SQLITE_CORRUPT, {}));
    return ledger;
}

}  // namespace tolvane
