#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "workbook/SheetReader.h"

namespace tolvane::test {

// Zip entry name -> content.
using Parts = std::map<std::string, std::string>;

// Writes `parts` as a deflated zip. `encryptPart`, if named, is encrypted with
// AES where libzip can, else stored with the encryption flag set.
void WriteZip(const std::string& path, const Parts& parts, const std::string& encryptPart = {});

// The smallest package the reader accepts: one sheet "S" holding `sheetData`
// (the inside of <sheetData>), with a string table and styles when given.
struct WorkbookParts {
    std::string sheetData = {};
    std::vector<std::string> sharedStrings = {};  // the inside of each <si>
    std::string styles = {};                      // the inside of <styleSheet>
    std::string workbookPr = {};                  // attributes of <workbookPr>
    std::string workbookExtensions = {};          // after <sheets> in the workbook part
};
Parts MinimalWorkbook(const WorkbookParts& workbook);

// Opens `path` and reads its first sheet; the status is the first failure.
struct SheetRead {
    WorkbookStatus status = WorkbookStatus::Ok;
    std::vector<SheetCell> cells;
};
SheetRead ReadFirstSheet(const ByteInput& input);

}  // namespace tolvane::test

namespace tolvane {

// Readable statuses in failure messages.
inline void PrintTo(WorkbookStatus status, std::ostream* out)
{
    static const char* const kNames[] = {
        "Ok", "CannotOpen", "NotAWorkbook", "Damaged", "PasswordProtected", "TooLarge", "TooOld"};
    *out << kNames[static_cast<int>(status)];
}

}  // namespace tolvane
