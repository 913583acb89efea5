#include "text/CharsetConverter.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <iconv.h>

namespace tolvane {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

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

CharsetConverter::CharsetConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) { }

CharsetConverter::~CharsetConverter()
{
    if (IsOpen())
        iconv_close(static_cast<iconv_t>(m_cd));
}

bool CharsetConverter::IsOpen() const
{
    return static_cast<iconv_t>(m_cd) != kClosed;
}

std::string CharsetConverter::Convert(std::string_view in, const OnBad& onBad)
{
    std::string out;
    if (!IsOpen())
        return out;
    const auto cd = static_cast<iconv_t>(m_cd);
    out.reserve(in.size() * 3 / 2 + 4);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int why = rc == static_cast<size_t>(-1) ? errno : 0;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (why == 0 || why == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a character cut off at the end: replace and skip.
        const size_t skip =
            std::min(srcLeft, std::max<size_t>(1, onBad(std::string_view(src, srcLeft), out)));
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace tolvane
