#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workbook/NumberFormats.h"
#include "workbook/SheetReader.h"
#include "workbook/xls/BiffRecords.h"
#include "workbook/xls/BiffText.h"

namespace tolvane::xls {

struct SheetEntry {
    std::string name;     // UTF-8
    uint32_t offset = 0;  // of the sheet's BOF record in the workbook stream
};

// What the globals substream at the start of the workbook stream says about
// the whole workbook, as far as cell values need it.
struct WorkbookGlobals {
    Biff biff = Biff::V8;
    uint16_t codePage = 1252;
    bool date1904 = false;
    std::vector<SheetEntry> sheets;   // worksheets, and charts with data of their own, in workbook order
    SharedStringTable strings;        // UTF-8
    std::vector<FormatKind> xfKinds;  // per cell format (XF) index
};

// Reads the globals. The shared strings may be views into `stream`, which
// must outlive `out`, unchanged. `biffHint` is the version the stream's name suggests;
// the BOF record's own version number wins where it gives one. A FILEPASS
// record makes the workbook PasswordProtected unless the stream has been
// `decrypted` already.
WorkbookStatus ReadWorkbookGlobals(
    std::span<const uint8_t> stream, Biff biffHint, WorkbookGlobals& out, bool decrypted = false);

}  // namespace tolvane::xls
