#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "payroll/xls/FilePass.h"
#include "payroll/xls/SheetCells.h"
#include "payroll/xls/WorkbookGlobals.h"

namespace {

class Cells final : public tolvane::SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, tolvane::CellValue& value) override
    {
        cells.push_back(tolvane::SheetCell {row, col, value});
        return true;
    }
    std::vector<tolvane::SheetCell> cells;
};

bool Same(const tolvane::SheetCell& a, const tolvane::SheetCell& b)
{
    const bool sameNumber =
        a.value.number == b.value.number || (std::isnan(a.value.number) && std::isnan(b.value.number));
    return a.row == b.row && a.col == b.col && a.value.kind == b.value.kind && a.value.text == b.value.text &&
        sameNumber;
}

}  // namespace

// Any bytes as the workbook stream of an .xls file, as for the stream's own
// target: every sheet the reader cuts into slices of a few rows (the first
// byte tells how many) must read, slice after slice, as it reads in one go.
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
    const size_t rows = (data[0] >> 1) % 4 + 1;
    const size_t mostSlices = (data[0] >> 3) % 8 + 1;
    for (const tolvane::xls::SheetEntry& sheet : globals.sheets) {
        Cells inOneGo;
        const tolvane::WorkbookStatus whole = tolvane::xls::StreamSheetCells(stream, sheet.offset, globals, inOneGo);
        std::vector<tolvane::SheetSlice> slices;
        if (!tolvane::xls::SliceSheetCells(stream, sheet.offset, rows, mostSlices,
                [&](const tolvane::SheetSlice& slice) { slices.push_back(slice); }))
            continue;
        if (slices.empty() || slices.size() > mostSlices || !slices.front().first || !slices.back().last)
            std::abort();
        Cells inSlices;
        tolvane::WorkbookStatus status = tolvane::WorkbookStatus::Ok;
        for (const tolvane::SheetSlice& slice : slices) {
            if (status == tolvane::WorkbookStatus::Ok)
                status = tolvane::xls::StreamSheetSlice(stream, slice, globals, inSlices);
        }
        // A sheet past the limits of one may fit them slice by slice.
        if (whole == tolvane::WorkbookStatus::TooLarge)
            continue;
        if (status != whole)
            std::abort();
        if (whole == tolvane::WorkbookStatus::Ok &&
            !std::equal(inSlices.cells.begin(), inSlices.cells.end(), inOneGo.cells.begin(), inOneGo.cells.end(), Same))
            std::abort();
    }
    return 0;
}
