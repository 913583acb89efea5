#include "ledger/Ledger.h"

#include <filesystem>

#include <sqlite3.h>

#include "base/ondemand/OnDemandProbes.h"
#include "crypto/KeyedHash.h"
#include "file/PathText.h"
#include "ledger/LedgerSteps.h"
#include "ledger/LedgerTexts.h"

namespace tolvane {

std::string LedgerPathIn(const std::string& folder)
{
    return Utf8FromPath(PathFromUtf8(folder.empty() ? "." : folder) / "ledger.db");
}

Ledger::Ledger(Ledger&& other) noexcept = default;
Ledger& Ledger::operator=(Ledger&& other) noexcept = default;
Ledger::~Ledger() = default;

Ledger Ledger::Open(const std::string& path, const Options& options)
{
    Ledger ledger;
    ledger.m_path = path;
    ledger.m_database = OpenLedgerDatabase(path, options.busyTimeoutMs, options.readOnly);
    if (!ledger.m_database.db)
        return ledger;
    // A key is made only for a ledger that can take the runs it hashes.
    const std::string keyPath = LedgerKeyPathFor(path);
    const bool writable = ledger.m_database.access == LedgerAccess::ReadWrite;
    ledger.m_key = LoadLedgerKey(keyPath, writable);
    if (ledger.m_key && ledger.m_key->created && !ledger.m_database.empty)
        ledger.m_database.notes.push_back(LedgerKeyRenewedText(keyPath));
    // Without the crypto library the encryption itself fails and says why.
    else if (!ledger.m_key && writable && CryptoLoads())
        ledger.m_database.notes.push_back(LedgerKeyUnavailableText(keyPath));
    if (ledger.m_key)
        if (std::optional<KeyedHash> hash = KeyedHash::WithKey(ledger.m_key->bytes))
            ledger.m_hash = std::make_unique<KeyedHash>(std::move(*hash));
    return ledger;
}

PairHashes Ledger::HashPairs(const Text& recordText)
{
    if (!m_hash)
        return {};
    return tolvane::HashPairs(recordText, *m_hash, m_key->id);
}

Ledger::Guard Ledger::CheckBeforeEncrypt(const LedgerRun& planned)
{
    Guard guard;
    // Without the crypto library nothing can be written, which the
    // encryption says; a guard would only stand before that message.
    if (!CryptoLoads())
        return guard;
    if (!m_database.db) {
        guard.note = LedgerUnguardedText();
        return guard;
    }
    if (m_database.empty)
        return guard;
    RunSelection selection;
    selection.unitNumber = planned.unitNumber;
    selection.sinceUnix = planned.timeUnix - kRepeatWindowSeconds;
    selection.withPairs = true;
    int result = SQLITE_OK;
    const std::vector<LedgerRun> earlier = SelectRuns(*m_database.db, selection, result);
    if (result != SQLITE_OK) {
        guard.note = LedgerUnreadText(m_path, LedgerReasonText(result, m_database.db->Message())) +
            LedgerUnguardedText();
        return guard;
    }
    guard.match = FindRepeat(planned, earlier, planned.timeUnix);
    return guard;
}

Text Ledger::Record(LedgerRun& run)
{
    if (m_database.access != LedgerAccess::ReadWrite)
        return LedgerNotRecordedText(m_path, m_database.reason);
    SqliteConnection& db = *m_database.db;
    ReachLedgerStep(LedgerStep::Opened);
    int result = db.Execute("BEGIN IMMEDIATE");
    std::optional<int64_t> id;
    if (result == SQLITE_OK) {
        id = InsertRun(db, run, result);
        if (id) {
            ReachLedgerStep(LedgerStep::RowWritten);
            result = db.Execute("COMMIT");
        }
    }
    if (!id || result != SQLITE_OK) {
        const Text reason = LedgerReasonText(result, db.Message());
        (void)db.Execute("ROLLBACK");
        return LedgerNotRecordedText(m_path, reason);
    }
    run.id = *id;
    m_database.empty = false;
    return {};
}

Ledger::Listing Ledger::Runs(const RunSelection& selection)
{
    Listing listing;
    // An unusable ledger has said why in its notes.
    if (!m_database.db || m_database.empty)
        return listing;
    int result = SQLITE_OK;
    listing.runs = SelectRuns(*m_database.db, selection, result);
    if (result != SQLITE_OK)
        listing.note = LedgerUnreadText(m_path, LedgerReasonText(result, m_database.db->Message()));
    return listing;
}

}  // namespace tolvane
