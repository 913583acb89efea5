#include "text/GbkConvert.h"

#include <algorithm>
#include <cstdio>

#include "text/CharsetConverter.h"
#include "text/TextUtils.h"
#include "text/Utf8.h"

namespace tolvane {

namespace {

size_t Utf8SequenceLength(std::string_view rest)
{
    auto lead = static_cast<unsigned char>(rest[0]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > rest.size())
        return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

bool InRange(char c, unsigned char low, unsigned char high)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// Lead 81-FE, digit, lead 81-FE, digit: never valid GBK, always GB18030's four-byte form.
bool IsFourByteForm(std::string_view rest)
{
    return rest.size() >= 4 && InRange(rest[0], 0x81, 0xFE) && InRange(rest[1], 0x30, 0x39) &&
        InRange(rest[2], 0x81, 0xFE) && InRange(rest[3], 0x30, 0x39);
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    // An ASCII text is the same in either and needs no converter, whose
    // module is otherwise loaded for it.
    if (IsAscii(gbk))
        return std::string(gbk);
    // One conversion descriptor per direction and thread, opened on first use.
    thread_local CharsetConverter converter("UTF-8", "GBK");
    return converter.Convert(gbk, [](std::string_view rest, std::string& out) {
        if (IsFourByteForm(rest)) {
            thread_local CharsetConverter extension("UTF-8", "GB18030");
            const std::string character = extension.Convert(rest.substr(0, 4), [](std::string_view, std::string&) {
                return size_t {4};
            });
            if (!character.empty()) {
                out += character;
                return size_t {4};
            }
        }
        out += "\xEF\xBF\xBD";
        return size_t {1};
    });
}

Text Utf8ToGbk(std::string_view utf8)
{
    if (IsAscii(utf8))
        return Text(utf8);
    thread_local CharsetConverter converter("GBK", "UTF-8");
    return converter.Convert(utf8, [](std::string_view rest, std::string& out) {
        out += '?';
        return Utf8SequenceLength(rest);
    });
}

Text Utf8ToGbk(std::string_view utf8, std::vector<Unconvertible>& unconvertible)
{
    if (IsAscii(utf8))
        return Text(utf8);
    thread_local CharsetConverter converter("GBK", "UTF-8");
    return converter.Convert(utf8, [&](std::string_view rest, std::string& out) {
        size_t length = 0;
        char32_t codePoint = 0xFFFD;
        if (!DecodeUtf8(rest, length, codePoint)) {
            length = 1;
            codePoint = 0xFFFD;
        }
        unconvertible.push_back({out.size(), codePoint});
        out += '?';
        return length;
    });
}

Text Gb18030FourByteForm(char32_t codePoint)
{
    thread_local CharsetConverter converter("GB18030", "UTF-8");
    std::string utf8;
    AppendUtf8(utf8, codePoint);
    const Text form = converter.Convert(utf8, [](std::string_view rest, std::string&) { return rest.size(); });
    return IsFourByteForm(form) && form.size() == 4 ? form : Text();
}

std::string CodePointName(char32_t codePoint)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

}  // namespace tolvane
