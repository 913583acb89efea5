#include "LargeXlsBooks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tolvane::test {

namespace {

constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr size_t kMostBodyBytes = 8224;

// An SST of one string, its characters continued as the records fill up;
// every continued piece starts with the option byte of 8-bit characters.
std::vector<Rec> OneSharedString(uint32_t references, uint16_t characters)
{
    std::vector<Rec> records;
    Body sst;
    sst.U32(references).U32(1).U16(characters).U8(0);
    size_t left = characters;
    size_t room = kMostBodyBytes - sst.bytes().size();
    records.push_back({kSst, Body(sst).Raw(std::string(std::min(left, room), 'x'))});
    left -= std::min(left, room);
    while (left > 0) {
        const size_t piece = std::min(left, kMostBodyBytes - 1);
        records.push_back({kContinue, Body().U8(0).Raw(std::string(piece, 'x'))});
        left -= piece;
    }
    return records;
}

}  // namespace

Bytes RepeatedLongStringBook(uint16_t rows, uint16_t characters)
{
    std::vector<Rec> cells {Dimensions(rows, 1)};
    cells.reserve(size_t {rows} + 1);
    for (uint16_t row = 0; row < rows; ++row)
        cells.push_back(LabelSst(row, 0, 0));
    return WorkbookStream(OneSharedString(rows, characters), {{SheetName(u"Sheet1"), cells}});
}

Bytes OverclaimedRowsBook(uint16_t rows, uint32_t claimedRows)
{
    // Shared strings: the name, then one account per row.
    std::vector<Bytes> strings {SharedString(u"张三")};
    for (uint16_t row = 0; row < rows; ++row)
        strings.push_back(SharedString("62284800" + std::to_string(10'000'000 + row)));
    std::vector<Rec> cells {Dimensions(claimedRows, 3)};
    for (uint16_t row = 0; row < rows; ++row) {
        cells.push_back(LabelSst(row, 0, uint32_t {row} + 1));
        cells.push_back(LabelSst(row, 1, 0));
        cells.push_back(Number(row, 2, 100 + row % 50));
    }
    return WorkbookStream(SharedStringTable(2 * uint32_t {rows}, strings), {{SheetName(u"Sheet1"), cells}});
}

}  // namespace tolvane::test
