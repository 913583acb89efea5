#include "text/Gb2312.h"

#include "text/GbkConvert.h"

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
    // Through the GBK bytes the conversion of UTF-8 sources gives it, so both
    // ways of asking agree and the converter is asked only about characters
    // a source holds.
    const uint16_t code = GbkCodeOf(codePoint);
    if (code == 0)
        return Gb2312Part::None;
    return Gb2312PartOfGbk(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF));
}

}  // namespace tolvane
