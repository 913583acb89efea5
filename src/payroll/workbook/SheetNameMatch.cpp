#include "payroll/workbook/SheetNameMatch.h"

#include "text/GbkConvert.h"
#include "text/Utf8.h"

namespace tolvane {

namespace {

char32_t FoldLetter(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)  // Latin-1 capitals, not the multiplication sign
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the pairing shifts
        // by one after the dotless i and again at Ÿ.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)  // Greek capitals
        return c + 0x20;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c == 0x3C2)  // final sigma
        return 0x3C3;
    if (c >= 0x410 && c <= 0x42F)  // Cyrillic capitals
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A)  // full-width Latin capitals
        return c + 0x20;
    return c;
}

}  // namespace

std::string FoldSheetName(std::string_view utf8)
{
    std::string folded;
    folded.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        if (DecodeUtf8(utf8, pos, c))
            AppendUtf8(folded, FoldLetter(c));
        else
            folded += utf8[pos++];
    }
    return folded;
}

std::optional<size_t> FindSheet(const std::vector<std::string>& utf8Names, const Text& gbkName)
{
    const std::string wanted = FoldSheetName(GbkToUtf8(gbkName));
    for (size_t i = 0; i < utf8Names.size(); ++i) {
        if (FoldSheetName(utf8Names[i]) == wanted)
            return i;
    }
    return std::nullopt;
}

}  // namespace tolvane
