#include "ledger/LedgerRun.h"

#include <sqlite3.h>

#include "ledger/SqliteDatabase.h"

namespace tolvane {

const char* const kLedgerSchema = R"(
CREATE TABLE IF NOT EXISTS runs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    time_unix INTEGER NOT NULL,
    time_local TEXT NOT NULL,
    unit_number BLOB NOT NULL,
    unit_name BLOB NOT NULL,
    source_path TEXT NOT NULL,
    source_size INTEGER NOT NULL,
    source_sha256 TEXT NOT NULL,
    dat_path TEXT NOT NULL,
    dat_sha256 TEXT NOT NULL,
    form_path TEXT NOT NULL,
    form_sha256 TEXT NOT NULL,
    record_count INTEGER NOT NULL,
    total_cents INTEGER NOT NULL,
    own_bank_count INTEGER NOT NULL,
    other_bank_count INTEGER NOT NULL,
    code TEXT NOT NULL,
    version TEXT NOT NULL,
    confirmed_repeat INTEGER NOT NULL DEFAULT 0,
    repeat_of INTEGER,
    pair_key_id BLOB NOT NULL,
    pair_hashes BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS runs_by_unit ON runs (unit_number, time_unix);
)";

std::optional<int64_t> InsertRun(SqliteConnection& db, const LedgerRun& run, int& result)
{
    SqlStatement insert(db,
        "INSERT INTO runs (time_unix, time_local, unit_number, unit_name, source_path, source_size, "
        "source_sha256, dat_path, dat_sha256, form_path, form_sha256, record_count, total_cents, "
        "own_bank_count, other_bank_count, code, version, confirmed_repeat, repeat_of, pair_key_id, "
        "pair_hashes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
        "?18, ?19, ?20, ?21)");
    if (!insert.Prepared()) {
        result = insert.PrepareResult();
        return std::nullopt;
    }
    insert.Bind(1, run.timeUnix);
    insert.BindText(2, run.timeLocal);
    insert.BindBlob(3, run.unitNumber);
    insert.BindBlob(4, run.unitName);
    insert.BindText(5, run.sourcePath);
    insert.Bind(6, run.sourceSize);
    insert.BindText(7, run.sourceSha256);
    insert.BindText(8, run.datPath);
    insert.BindText(9, run.datSha256);
    insert.BindText(10, run.formPath);
    insert.BindText(11, run.formSha256);
    insert.Bind(12, run.recordCount);
    insert.Bind(13, run.totalCents);
    insert.Bind(14, run.ownBankCount);
    insert.Bind(15, run.otherBankCount);
    insert.BindText(16, run.code);
    insert.BindText(17, run.version);
    insert.Bind(18, run.confirmedRepeat ? 1 : 0);
    if (run.repeatOf > 0)
        insert.Bind(19, run.repeatOf);
    else
        insert.BindNull(19);
    insert.BindBlob(20, run.pairs.keyId);
    insert.BindBlob(21, PairHashBytes(run.pairs.hashes));
    result = insert.Step();
    if (result != SQLITE_DONE)
        return std::nullopt;
    result = SQLITE_OK;
    return sqlite3_last_insert_rowid(db.Handle());
}

std::vector<LedgerRun> SelectRuns(SqliteConnection& db, const RunSelection& selection, int& result)
{
    std::vector<LedgerRun> runs;
    SqlStatement select(db,
        "SELECT id, time_unix, time_local, unit_number, unit_name, source_path, source_size, "
        "source_sha256, dat_path, dat_sha256, form_path, form_sha256, record_count, total_cents, "
        "own_bank_count, other_bank_count, code, version, confirmed_repeat, repeat_of, pair_key_id, "
        "CASE WHEN ?4 THEN pair_hashes END FROM runs "
        "WHERE (?1 IS NULL OR unit_number = ?1) AND (?2 IS NULL OR substr(time_local, 1, 7) = ?2) "
        "AND (?3 IS NULL OR time_unix >= ?3) ORDER BY id DESC");
    if (!select.Prepared()) {
        result = select.PrepareResult();
        return runs;
    }
    if (selection.unitNumber)
        select.BindBlob(1, *selection.unitNumber);
    if (selection.month)
        select.BindText(2, *selection.month);
    if (selection.sinceUnix)
        select.Bind(3, *selection.sinceUnix);
    select.Bind(4, selection.withPairs ? 1 : 0);
    while ((result = select.Step()) == SQLITE_ROW) {
        LedgerRun run;
        run.id = select.Integer(0);
        run.timeUnix = select.Integer(1);
        run.timeLocal = select.Bytes(2);
        run.unitNumber = select.Bytes(3);
        run.unitName = select.Bytes(4);
        run.sourcePath = select.Bytes(5);
        run.sourceSize = select.Integer(6);
        run.sourceSha256 = select.Bytes(7);
        run.datPath = select.Bytes(8);
        run.datSha256 = select.Bytes(9);
        run.formPath = select.Bytes(10);
        run.formSha256 = select.Bytes(11);
        run.recordCount = select.Integer(12);
        run.totalCents = select.Integer(13);
        run.ownBankCount = select.Integer(14);
        run.otherBankCount = select.Integer(15);
        run.code = select.Bytes(16);
        run.version = select.Bytes(17);
        run.confirmedRepeat = select.Integer(18) != 0;
        run.repeatOf = select.Integer(19);
        run.pairs.keyId = select.Bytes(20);
        run.pairs.hashes = PairHashesFromBytes(select.Bytes(21));
        runs.push_back(std::move(run));
    }
    if (result == SQLITE_DONE)
        result = SQLITE_OK;
    return runs;
}

int64_t RunsHashedWithOtherKeys(SqliteConnection& db, const std::string& keyId, int& result)
{
    SqlStatement count(db, "SELECT count(*) FROM runs WHERE pair_key_id <> ?1");
    if (!count.Prepared()) {
        result = count.PrepareResult();
        return 0;
    }
    count.BindBlob(1, keyId);
    result = count.Step();
    if (result != SQLITE_ROW)
        return 0;
    result = SQLITE_OK;
    return count.Integer(0);
}

}  // namespace tolvane
