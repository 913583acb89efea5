#include <vector>

#include "payroll/xls/FilePass.h"
#include "payroll/xls/SheetCells.h"
#include "payroll/xls/WorkbookGlobals.h"

// Any bytes as the workbook stream of an .xls file, past the compound-file
// container: the globals and every sheet's records. The first byte picks the
// version the stream's name would suggest. A stream encrypted with the
// default password is decrypted first, as the reader does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> stream(data + 1, data + size);
    bool decrypted = false;
    if (tolvane::xls::DecryptWorkbookStream(stream, decrypted) != tolvane::WorkbookStatus::Ok)
        return 0;
    tolvane::xls::WorkbookGlobals globals;
    const auto biff = data[0] & 1 ? tolvane::xls::Biff::V5 : tolvane::xls::Biff::V8;
    if (tolvane::xls::ReadWorkbookGlobals(stream, biff, globals, decrypted) != tolvane::WorkbookStatus::Ok)
        return 0;
    std::vector<tolvane::SheetCell> cells;
    for (const tolvane::xls::SheetEntry& sheet : globals.sheets) {
        cells.clear();
        tolvane::xls::ReadSheetCells(stream, sheet.offset, globals, cells);
    }
    return 0;
}
