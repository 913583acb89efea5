#pragma once

#include <string>
#include <string_view>

#include "file/FileIo.h"

namespace tolvane {

enum class WorkbookKind {
    Xlsx,
    Xls
};

// Which reader a workbook needs, told by its first bytes (a zip package is
// .xlsx, a compound file is .xls unless it is an encrypted .xlsx package), so
// a workbook saved under the other extension still opens. Anything else, or a
// file that cannot be read, goes by the extension ("xlsx" or "xls") and its
// reader reports what is wrong.
WorkbookKind DetectWorkbookKind(const ByteInput& workbook, std::string_view extension);

}  // namespace tolvane
