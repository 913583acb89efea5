#include "text/Gb2312.h"

#include "text/GbkConvert.h"

namespace tolvane {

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
