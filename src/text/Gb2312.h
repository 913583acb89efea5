#pragma once

#include <cstdint>

namespace tolvane {

// Where a character stands in GB2312, the set of the common Chinese
// characters that GBK extends: the symbol rows, level 1 (the 3,755 most
// common characters) or level 2 (the other 3,008), or outside it.
enum class Gb2312Part : uint8_t {
    None,
    Symbols,
    Level1,
    Level2,
};

// For a GBK character by its two bytes: the trail byte A1-FE with the lead
// A1-A9 (rows 1-9), B0-D7 (rows 16-55) or D8-F7 (rows 56-87).
inline Gb2312Part Gb2312PartOfGbk(unsigned char lead, unsigned char trail)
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

// For a character by its code point, through the GBK bytes it converts to.
Gb2312Part Gb2312PartOf(char32_t codePoint);

}  // namespace tolvane
