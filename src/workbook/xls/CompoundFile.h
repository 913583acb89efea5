#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/SheetReader.h"
#include "workbook/compound/ReadBuffer.h"
#include "workbook/xls/BiffRecords.h"

namespace tolvane::xls {

// Copies the workbook stream ("Workbook", or "Book" as Excel 95 names it)
// out of the compound file; `biff` tells which name was found. A file is
// closed again before this returns. A stream beyond `maxBytes` is TooLarge.
WorkbookStatus ReadWorkbookStream(
    const ByteInput& source, ReadBuffer& stream, Biff& biff, uint64_t maxBytes = kMaxWorkbookStreamBytes);

}  // namespace tolvane::xls
