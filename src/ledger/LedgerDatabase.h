#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ledger/SqliteDatabase.h"
#include "text/Text.h"

namespace tolvane {

// The schema this program writes, kept in PRAGMA user_version.
inline constexpr int kLedgerSchemaVersion = 1;

enum class LedgerAccess {
    ReadWrite,    // guard and record
    ReadOnly,     // the file may not be written: guard only
    Newer,        // written by a newer program: left alone
    Unavailable,  // missing folder, locked, not a file...: left alone
};

struct LedgerDatabase {
    std::unique_ptr<SqliteConnection> db;  // set for ReadWrite and ReadOnly
    LedgerAccess access = LedgerAccess::Unavailable;
    Text reason;              // GBK, why it is not ReadWrite
    std::vector<Text> notes;  // what the clerk is told about the opening
    bool empty = true;        // holds no run yet (or none can be read)
};

// Opens the ledger at `path`, making it when missing, in WAL mode with a
// busy timeout so that two programs never damage it. A file that is no
// database or fails its quick check is set aside as
// PATH.damaged-YYYYMMDD-HHMMSS (nothing is deleted) and a new ledger begun.
// Never fails: `access` says what can be done with it. `readOnly` opens
// an existing ledger only to read it: nothing is made, migrated or set aside.
LedgerDatabase OpenLedgerDatabase(const std::string& path, int busyTimeoutMs, bool readOnly);

}  // namespace tolvane
