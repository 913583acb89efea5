// Value decoding below the record level: shared strings split over CONTINUE
// records, RK numbers and date format codes.
#include <gtest/gtest.h>

#include "XlsTestFiles.h"
#include "workbook/xls/BiffText.h"
#include "workbook/xls/SheetCells.h"

namespace tolvane::test {
namespace {

struct SstCase {
    const char* name;
    std::vector<Bytes> pieces;  // the SST body and its CONTINUE bodies
    std::vector<std::string> expected;
};

Body SstHeader(uint32_t unique)
{
    return Body().U32(unique).U32(unique);
}

std::vector<SstCase> SstCases()
{
    return {
        {"8-bit and 16-bit strings in one record",
            {SstHeader(3).U16(3).U8(0).Raw("abc").U16(2).U8(1).Wide(u"张三").U16(0).U8(0)},
            {"abc", "张三", ""}},
        {"characters go on in the next piece as 16-bit",
            {SstHeader(1).U16(4).U8(0).Raw("ab"), Body().U8(1).Wide(u"张三")}, {"ab张三"}},
        {"characters go on in the next piece as 8-bit",
            {SstHeader(1).U16(4).U8(1).Wide(u"张三"), Body().U8(0).Raw("ab")}, {"张三ab"}},
        {"a string ending with its piece: the next one starts without an option byte",
            {SstHeader(2).U16(2).U8(0).Raw("ab"), Body().U16(1).U8(1).Wide(u"李")}, {"ab", "李"}},
        {"formatting runs that run into the next piece",
            {SstHeader(2).U16(2).U8(0x08).U16(2).Raw("ab").U32(0).U16(1),
                Body().U16(0).U16(1).U8(0).Raw("c")},
            {"ab", "c"}},
        {"phonetic block that runs into the next piece",
            {SstHeader(2).U16(1).U8(0x05).U32(6).Wide(u"王").U16(1).U16(2),
                Body().U16(3).U16(1).U8(0).Raw("d")},
            {"王", "d"}},
        {"rich and phonetic with characters split and the width changing",
            {SstHeader(2).U16(3).U8(0x0C).U16(1).U32(2).Raw("xy"),
                Body().U8(1).Wide(u"赵").U32(7).Raw("pp").U16(1).U8(0).Raw("e")},
            {"xy赵", "e"}},
        {"a table that ends early keeps what it read",
            {SstHeader(3).U16(1).U8(0).Raw("a").U16(5).U8(0).Raw("bc")}, {"a"}},
        {"a 16-bit character cut in half stops the table",
            {SstHeader(2).U16(1).U8(0).Raw("a").U16(1).U8(1).U8(0x34)}, {"a"}},
        {"a surrogate pair and a lone surrogate",
            {SstHeader(1).U16(3).U8(1).U16(0xD83D).U16(0xDE00).U16(0xD800)},
            {"\xF0\x9F\x98\x80\xEF\xBF\xBD"}},
        {"a count larger than the data", {SstHeader(0xFFFFFFFF)}, {}},
        {"8-bit characters past ASCII, long and short, become two UTF-8 bytes each",
            {SstHeader(3)
                    .U16(11)
                    .U8(0)
                    .Raw("account\xE9\xFC\xB5!")
                    .U16(9)
                    .U8(0)
                    .Raw("abcdefgh\xFF")
                    .U16(1)
                    .U8(0)
                    .Raw("\xA0")},
            {"account\xC3\xA9\xC3\xBC\xC2\xB5!", "abcdefgh\xC3\xBF", "\xC2\xA0"}},
        {"a header at the very end of its piece, its characters in the next",
            {SstHeader(3).U16(1).U8(0).Raw("a").U16(3).U8(0), Body().U8(0).Raw("bcd").U16(1).U8(0).Raw("e")},
            {"a", "bcd", "e"}},
        {"a header split over two pieces",
            {SstHeader(2).U16(1).U8(0).Raw("a").U8(2), Body().U8(0).U8(0).Raw("bc")}, {"a", "bc"}},
    };
}

TEST(XlsSharedStrings, SplitsRunsAndPhoneticBlocks)
{
    for (const SstCase& c : SstCases()) {
        std::vector<std::span<const uint8_t>> pieces(c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(xls::ReadSharedStrings(pieces), c.expected) << c.name;

        // The same pieces as parts of one stream, four header bytes before
        // each as records have them: plain strings become views into it.
        Bytes stream;
        std::vector<size_t> starts;
        for (const Bytes& piece : c.pieces) {
            stream.insert(stream.end(), 4, 0xAB);
            starts.push_back(stream.size());
            stream.insert(stream.end(), piece.begin(), piece.end());
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            pieces[i] = std::span<const uint8_t>(stream).subspan(starts[i], c.pieces[i].size());
        const xls::SharedStringTable table = xls::ReadSharedStringTable(pieces, stream);
        std::vector<std::string> viewed;
        for (size_t i = 0; i < table.size(); ++i)
            viewed.emplace_back(table[i]);
        EXPECT_EQ(viewed, c.expected) << c.name << ", in one stream";
    }
}

TEST(XlsRk, DecodesIntegersAndDoublesWithTheHundredFlag)
{
    struct Case {
        uint32_t rk;
        double expected;
    } cases[] = {
        {(1u << 2) | 2, 1},
        {static_cast<uint32_t>(-5 * 4) | 2, -5},
        {(12345u << 2) | 3, 123.45},
        {0x80000002u, -536870912},
        {0x3FF80000u, 1.5},         // top 32 bits of 1.5
        {0x40934A00u | 1, 12.345},  // 1234.5 / 100
        {0xC0590000u, -100},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(xls::DecodeRk(c.rk), c.expected) << std::hex << c.rk;
}

}  // namespace
}  // namespace tolvane::test
