#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "workbook/xls/BiffText.h"
#include "workbook/xls/FilePass.h"
#include "workbook/xls/SheetCells.h"
#include "workbook/xls/WorkbookGlobals.h"

namespace {

// The same bytes as the body of a shared-string table and its CONTINUE
// pieces, cut every few bytes (the first byte tells how many): the table,
// copied or viewing the bytes, must come out as reading it string by string
// the general way gives it.
void CompareSharedStringRoutes(const uint8_t* data, size_t size)
{
    const size_t cut = data[0] % 61 + 3;
    std::vector<std::span<const uint8_t>> pieces;
    for (size_t at = 1; at < size; at += cut)
        pieces.emplace_back(data + at, std::min(cut, size - at));
    std::vector<std::string> oneByOne;
    tolvane::xls::ContinuedReader reader(pieces);
    reader.U32();
    const uint32_t unique = reader.U32();
    std::u16string scratch;
    while (reader.ok() && oneByOne.size() < unique && !reader.AtEnd()) {
        std::string text;
        if (!tolvane::xls::ReadSharedString(reader, scratch, text))
            break;
        oneByOne.push_back(std::move(text));
    }
    if (tolvane::xls::ReadSharedStrings(pieces) != oneByOne)
        std::abort();
    // Read as parts of one stream, the plain strings are views into it.
    const tolvane::xls::SharedStringTable viewed =
        tolvane::xls::ReadSharedStringTable(pieces, std::span<const uint8_t>(data, size));
    if (viewed.size() != oneByOne.size())
        std::abort();
    for (size_t i = 0; i < viewed.size(); ++i)
        if (viewed[i] != oneByOne[i])
            std::abort();
}


class CellsInOrder final : public tolvane::SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, tolvane::CellValue& value) override
    {
        cells.push_back(tolvane::SheetCell {row, col, value});
        return true;
    }
    std::vector<tolvane::SheetCell> cells;
};

bool SameCell(const tolvane::SheetCell& a, const tolvane::SheetCell& b)
{
    const bool sameNumber =
        a.value.number == b.value.number || (std::isnan(a.value.number) && std::isnan(b.value.number));
    return a.row == b.row && a.col == b.col && a.value.kind == b.value.kind && a.value.text == b.value.text &&
        sameNumber;
}

// The sheet cut into slices of a few rows (the first byte tells how many):
// slice after slice, it must read as it reads in one go.
void CompareSlicesWithTheWholeSheet(
    const uint8_t* data, std::span<const uint8_t> stream, size_t offset, const tolvane::xls::WorkbookGlobals& globals)
{
    const size_t rows = (data[0] >> 1) % 4 + 1;
    const size_t mostSlices = (data[0] >> 3) % 8 + 1;
    std::vector<tolvane::SheetSlice> slices;
    if (!tolvane::xls::SliceSheetCells(
            stream, offset, rows, mostSlices, [&](const tolvane::SheetSlice& slice) { slices.push_back(slice); }))
        return;
    if (slices.empty() || slices.size() > mostSlices || !slices.front().first || !slices.back().last)
        std::abort();
    CellsInOrder inOneGo;
    const tolvane::WorkbookStatus whole = tolvane::xls::StreamSheetCells(stream, offset, globals, inOneGo);
    CellsInOrder inSlices;
    tolvane::WorkbookStatus status = tolvane::WorkbookStatus::Ok;
    for (const tolvane::SheetSlice& slice : slices) {
        if (status == tolvane::WorkbookStatus::Ok)
            status = tolvane::xls::StreamSheetSlice(stream, slice, globals, inSlices);
    }
    // A sheet past the limits of one may fit them slice by slice.
    if (whole == tolvane::WorkbookStatus::TooLarge)
        return;
    if (status != whole)
        std::abort();
    if (whole == tolvane::WorkbookStatus::Ok &&
        !std::equal(inSlices.cells.begin(), inSlices.cells.end(), inOneGo.cells.begin(), inOneGo.cells.end(), SameCell))
        std::abort();
}

}  // namespace

// Any bytes as the workbook stream of an .xls file, past the compound-file
// container: the globals and every sheet's records, whole and in slices.
// The first byte picks the version the stream's name would suggest. A
// stream encrypted with the default password is decrypted first, as the
// reader does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CompareSharedStringRoutes(data, size);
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
        CompareSlicesWithTheWholeSheet(data, stream, sheet.offset, globals);
    }
    return 0;
}
