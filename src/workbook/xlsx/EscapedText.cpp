#include "workbook/xlsx/EscapedText.h"

#include <optional>
#include <string_view>

namespace tolvane {

namespace {

constexpr size_t kEscapeLength = 7;  // _xHHHH_

// The code unit of an escape starting at `at`, if one does.
std::optional<char16_t> EscapeAt(std::string_view text, size_t at)
{
    if (at + kEscapeLength > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return std::nullopt;
    char16_t unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        unit = char16_t(unit * 16 + digit);
    }
    return unit;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void DecodeEscapedText(std::string& text)
{
    if (text.find("_x") == std::string::npos)
        return;
    std::string decoded;
    decoded.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto unit = EscapeAt(text, at);
        if (!unit) {
            decoded += text[at++];
            continue;
        }
        at += kEscapeLength;
        char32_t cp = *unit;
        if (IsHighSurrogate(*unit)) {
            const auto low = EscapeAt(text, at);
            if (low && IsLowSurrogate(*low)) {
                cp = 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(*low) - 0xDC00);
                at += kEscapeLength;
            } else {
                cp = 0xFFFD;
            }
        } else if (IsLowSurrogate(*unit) || *unit == 0) {
            cp = 0xFFFD;
        }
        AppendUtf8(decoded, cp);
    }
    text = std::move(decoded);
}

}  // namespace tolvane
