#include "output/OutputFileName.h"

#include <algorithm>
#include <cctype>

#include "output/ClockText.h"
#include "text/GbkConvert.h"

namespace tolvane {

namespace {

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string OutputFileName(const Text& unitNumber, const LocalClock& clock)
{
    // The entry screen accepts digits only; the guard keeps any other unit
    // number from steering the file into another folder.
    std::string unitPart = GbkToUtf8(std::string_view(unitNumber).substr(0, 4));
    std::replace_if(
        unitPart.begin(), unitPart.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
    return "I0000" + unitPart + "ZIRA" + FormatClock(clock, "%d%m%Y%H%M") + ".DAT";
}

namespace {

// The path with its file name's extension replaced by `extension`; appended
// instead when the name has none or already ends in it.
std::string WithExtension(const std::string& datPath, std::string_view extension)
{
    size_t nameStart = 0;
    for (size_t i = datPath.size(); i > 0; --i) {
        if (IsSeparator(datPath[i - 1])) {
            nameStart = i;
            break;
        }
    }
    const size_t dot = datPath.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return datPath + std::string(extension);
    if (EqualsIgnoringCase(std::string_view(datPath).substr(dot), extension))
        return datPath + std::string(extension);
    return datPath.substr(0, dot) + std::string(extension);
}

}  // namespace

std::string FormPathFor(const std::string& datPath)
{
    return WithExtension(datPath, ".txt");
}

std::string FormPdfPathFor(const std::string& datPath)
{
    return WithExtension(datPath, ".pdf");
}

}  // namespace tolvane
