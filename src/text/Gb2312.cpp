#include "text/Gb2312.h"

#include <string>
#include <vector>

#include "text/GbkConvert.h"
#include "text/Utf8.h"

namespace tolvane {

Gb2312Part Gb2312PartOfGbk(unsigned char lead, unsigned char trail)
{
    if (trail < 0xA1 || trail > 0xFE)
        return Gb2312Part::None;
    if (lead >= 0xA1 && lead <= 0xA9)
        return Gb2312Part::Symbols;
    if (lead >= 0xB0 && lead <= 0xD7)
        return Gb2312Part::Level1;
    if (lead >= 0xD8 && lead <= 0xF7)
        return Gb2312Part::Level2;
    return Gb2312Part::None;
}

Gb2312Part Gb2312PartOf(char32_t codePoint)
{
    // Every GB2312 character lies in the Basic Multilingual Plane. The table
    // is made once, from the converter that reads GBK sources, so both ways
    // of asking agree: every cell in one conversion, each followed by a line
    // break, which no cell's bytes or their replacement can take in.
    static const std::vector<Gb2312Part> parts = [] {
        std::vector<Gb2312Part> table(0x10000, Gb2312Part::None);
        std::string cells;
        std::vector<Gb2312Part> cellParts;
        for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
                const Gb2312Part part =
                    Gb2312PartOfGbk(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                if (part == Gb2312Part::None)
                    continue;
                cells += static_cast<char>(lead);
                cells += static_cast<char>(trail);
                cells += '\n';
                cellParts.push_back(part);
            }
        }
        const std::string utf8 = GbkToUtf8(cells);
        size_t begin = 0;
        for (const Gb2312Part part : cellParts) {
            const size_t end = utf8.find('\n', begin);
            if (end == std::string::npos)
                break;
            const std::string_view cell = std::string_view(utf8).substr(begin, end - begin);
            begin = end + 1;
            size_t pos = 0;
            char32_t c = 0;
            if (DecodeUtf8(cell, pos, c) && pos == cell.size() && c >= 0x80 && c < 0x10000 && c != 0xFFFD)
                table[c] = part;
        }
        return table;
    }();
    return codePoint < parts.size() ? parts[codePoint] : Gb2312Part::None;
}

}  // namespace tolvane
