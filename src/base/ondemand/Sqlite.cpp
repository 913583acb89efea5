// SQLite only when the ledger is opened (encrypting, the history): a check
// needs none of it, and loading it at every start cost a short process more
// than its whole reading of a small source.

#include <sqlite3.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

#define SQLITE(result, name, params, args)                                                                   \
    TOLVANE_ON_DEMAND(TOLVANE_SQLITE_SONAME, result, name, params, args)

bool tolvane::SqliteLoads()
{
    return tolvane::OptionalSymbol(TOLVANE_SQLITE_SONAME, "sqlite3_open_v2") != nullptr;
}

SQLITE(int, sqlite3_open_v2, (const char* filename, sqlite3** db, int flags, const char* vfs),
    (filename, db, flags, vfs))
SQLITE(int, sqlite3_close_v2, (sqlite3 * db), (db))
SQLITE(int, sqlite3_extended_result_codes, (sqlite3 * db, int onoff), (db, onoff))
SQLITE(int, sqlite3_busy_timeout, (sqlite3 * db, int ms), (db, ms))
SQLITE(int, sqlite3_db_readonly, (sqlite3 * db, const char* name), (db, name))
SQLITE(const char*, sqlite3_errmsg, (sqlite3 * db), (db))
SQLITE(int, sqlite3_exec,
    (sqlite3 * db, const char* sql, int (*callback)(void*, int, char**, char**), void* data, char** error),
    (db, sql, callback, data, error))
SQLITE(sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3 * db), (db))
SQLITE(int, sqlite3_prepare_v2,
    (sqlite3 * db, const char* sql, int bytes, sqlite3_stmt** statement, const char** tail),
    (db, sql, bytes, statement, tail))
SQLITE(int, sqlite3_step, (sqlite3_stmt * statement), (statement))
SQLITE(int, sqlite3_finalize, (sqlite3_stmt * statement), (statement))
SQLITE(int, sqlite3_bind_int64, (sqlite3_stmt * statement, int index, sqlite3_int64 value),
    (statement, index, value))
SQLITE(int, sqlite3_bind_null, (sqlite3_stmt * statement, int index), (statement, index))
SQLITE(int, sqlite3_bind_text64,
    (sqlite3_stmt * statement, int index, const char* text, sqlite3_uint64 bytes, void (*destructor)(void*),
        unsigned char encoding),
    (statement, index, text, bytes, destructor, encoding))
SQLITE(int, sqlite3_bind_blob64,
    (sqlite3_stmt * statement, int index, const void* blob, sqlite3_uint64 bytes, void (*destructor)(void*)),
    (statement, index, blob, bytes, destructor))
SQLITE(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * statement, int column), (statement, column))
SQLITE(const void*, sqlite3_column_blob, (sqlite3_stmt * statement, int column), (statement, column))
SQLITE(int, sqlite3_column_bytes, (sqlite3_stmt * statement, int column), (statement, column))
