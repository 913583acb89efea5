#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

class CellStyles;
class SharedStrings;
class ZipPackage;

struct SheetContext {
    const SharedStrings& strings;
    const CellStyles& styles;
    bool date1904 = false;
};

// Reads the value cells of one worksheet part in row-major order. Damaged for a
// malformed cell (bad reference, unknown type, a value that does not parse, a
// shared string index outside the table); TooLarge past kMaxSheetCells.
WorkbookStatus ReadSheetPart(const ZipPackage& package, const std::string& part, const SheetContext& context,
    std::vector<SheetCell>& cells);

// The same cells handed to `sink` in the order the part stores them, which a
// hand-made part may not keep; nothing is sorted or kept.
WorkbookStatus StreamSheetPart(
    const ZipPackage& package, const std::string& part, const SheetContext& context, SheetCellSink& sink);

// The same for a part's XML held in memory, read in pieces of `pieceBytes`.
WorkbookStatus StreamSheetXml(
    std::string_view xml, const SheetContext& context, SheetCellSink& sink, size_t pieceBytes);

}  // namespace tolvane
