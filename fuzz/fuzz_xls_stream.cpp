#include <algorithm>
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

}  // namespace

// Any bytes as the workbook stream of an .xls file, past the compound-file
// container: the globals and every sheet's records.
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
    }
    return 0;
}
