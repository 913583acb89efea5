#include "text/CharsetConverter.h"

#include <string>

namespace tolvane {

namespace {

constexpr uint16_t kMacRomanOfOldExcel = 32768;
constexpr uint16_t kWesternOfOldExcel = 32769;

// The code pages without a "CP" name in iconv, with their names: glibc's
// first, then GNU libiconv's. Mac pages not listed (Japanese, Chinese,
// Korean) have a charset in neither.
struct NamedCodePage {
    uint16_t codePage;
    const char* names[2];
};
constexpr NamedCodePage kNamedCodePages[] = {
    {367, {"ASCII", nullptr}},
    {10000, {"MACINTOSH", nullptr}},
    {10004, {"MACARABIC", nullptr}},
    {10005, {"MACHEBREW", nullptr}},
    {10006, {"MACGREEK", nullptr}},
    {10007, {"MAC-CYRILLIC", "MACCYRILLIC"}},
    {10010, {"MACROMANIA", nullptr}},
    {10017, {"MAC-UK", "MACUKRAINE"}},
    {10021, {"MACTHAI", nullptr}},
    {10029, {"MAC-CENTRALEUROPE", "MACCENTRALEUROPE"}},
    {10079, {"MACICELAND", nullptr}},  // glibc's MAC-IS has other letters for Ý, ý, Ð and ð
    {10081, {"MACTURKISH", nullptr}},
    {10082, {"MACCROATIAN", nullptr}},
    {kMacRomanOfOldExcel, {"MACINTOSH", nullptr}},
    {kWesternOfOldExcel, {"CP1252", nullptr}},
};

}  // namespace

std::unique_ptr<CharsetConverter> OpenCodePage(const char* to, uint16_t codePage)
{
    const std::string windowsName = "CP" + std::to_string(codePage);
    const char* const* names = nullptr;
    for (const NamedCodePage& named : kNamedCodePages)
        if (named.codePage == codePage)
            names = named.names;
    const char* const windowsNames[2] = {windowsName.c_str(), nullptr};
    if (!names) {
        if (IsMacCodePage(codePage))
            return nullptr;  // "CP10001" would name no charset, or a wrong one
        names = windowsNames;
    }
    for (size_t i = 0; i < 2 && names[i]; ++i) {
        auto converter = std::make_unique<CharsetConverter>(to, names[i]);
        if (converter->IsOpen())
            return converter;
    }
    return nullptr;
}

bool IsMacCodePage(uint16_t codePage)
{
    return (codePage >= 10000 && codePage <= 10082) || codePage == kMacRomanOfOldExcel;
}

}  // namespace tolvane
