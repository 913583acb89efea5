#include "text/GbkConvert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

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

// What GBK makes of each character of the Basic Multilingual Plane, learnt
// from the converter one character at a time as characters first come (GBK
// keeps no state between characters, so alone or in a text they convert
// alike): its two bytes, or one of these. Kept in blocks of 256 characters
// made on first use, so a run touches only the few blocks its text needs.
constexpr uint16_t kNotYetAsked = 0;
constexpr uint16_t kNotInGbk = 1;
constexpr uint16_t kAskConverter = 2;  // a form of one byte: GBK's two-byte ones all lead with 81-FE

// One conversion descriptor per thread for every UTF-8 to GBK conversion, opened on first use.
CharsetConverter& ToGbkConverter()
{
    thread_local CharsetConverter converter("GBK", "UTF-8");
    return converter;
}

// What the converter makes of a character not asked about before.
[[gnu::noinline]] uint16_t AskGbkForm(char32_t c)
{
    CharsetConverter& converter = ToGbkConverter();
    std::string utf8;
    AppendUtf8(utf8, c);
    bool bad = false;
    const std::string gbk = converter.Convert(utf8, [&](std::string_view rest, std::string&) {
        bad = true;
        return rest.size();
    });
    if (bad)
        return kNotInGbk;
    if (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81)
        return static_cast<uint16_t>(
            (static_cast<unsigned char>(gbk[0]) << 8) | static_cast<unsigned char>(gbk[1]));
    return kAskConverter;
}

uint16_t GbkFormOf(char32_t c)
{
    thread_local std::unique_ptr<uint16_t[]> blocks[256];
    std::unique_ptr<uint16_t[]>& block = blocks[c >> 8];
    if (!block)
        block = std::make_unique<uint16_t[]>(256);
    uint16_t& form = block[c & 0xFF];
    if (form == kNotYetAsked)
        form = AskGbkForm(c);
    return form;
}

// Converts text whose every character is ASCII or a well-formed two- or
// three-byte sequence through the table, without a converter call per text;
// false, leaving `out` to be rewritten, for any other text. A character GBK
// lacks becomes "?" and, with `unconvertible`, is told there.
bool Utf8ToGbkByTable(std::string_view utf8, Text& out, std::vector<Unconvertible>* unconvertible)
{
    const size_t told = unconvertible ? unconvertible->size() : 0;
    const auto giveUp = [&] {
        if (unconvertible)
            unconvertible->resize(told);
        return false;
    };
    out.clear();
    out.reserve(utf8.size());  // never longer: a character of 2-3 bytes becomes 1-2
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            const size_t end = AsciiRunEnd(utf8, i);
            out.append(utf8.data() + i, end - i);
            i = end;
            continue;
        }
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int continuations = 0;
        unsigned char low = 0, high = 0;
        if (!Utf8LeadByte(lead, continuations, low, high) || continuations > 2 ||
            i + static_cast<size_t>(continuations) >= size)
            return giveUp();
        char32_t c = lead & (0x3F >> continuations);
        for (int k = 1; k <= continuations; ++k) {
            const auto byte = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if (byte < low || byte > high)
                return giveUp();
            low = 0x80;
            high = 0xBF;
            c = (c << 6) | (byte & 0x3F);
        }
        const uint16_t form = GbkFormOf(c);
        if (form == kAskConverter)
            return giveUp();
        if (form == kNotInGbk) {
            if (unconvertible)
                unconvertible->push_back({out.size(), c});
            out += '?';
        } else {
            out += static_cast<char>(form >> 8);
            out += static_cast<char>(form & 0xFF);
        }
        i += static_cast<size_t>(continuations) + 1;
    }
    return true;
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
            const std::string character = extension.Convert(
                rest.substr(0, 4), [](std::string_view, std::string&) { return size_t {4}; });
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
    Text converted;
    if (Utf8ToGbkByTable(utf8, converted, nullptr))
        return converted;
    return ToGbkConverter().Convert(utf8, [](std::string_view rest, std::string& out) {
        out += '?';
        return Utf8SequenceLength(rest);
    });
}

Text Utf8ToGbk(std::string_view utf8, std::vector<Unconvertible>& unconvertible)
{
    Text out;
    Utf8ToGbk(utf8, out, unconvertible);
    return out;
}

void Utf8ToGbk(std::string_view utf8, Text& out, std::vector<Unconvertible>& unconvertible)
{
    if (IsAscii(utf8)) {
        out.assign(utf8);
        return;
    }
    if (Utf8ToGbkByTable(utf8, out, &unconvertible))
        return;
    out = ToGbkConverter().Convert(utf8, [&](std::string_view rest, std::string& converted) {
        size_t length = 0;
        char32_t codePoint = 0xFFFD;
        if (!DecodeUtf8(rest, length, codePoint)) {
            length = 1;
            codePoint = 0xFFFD;
        }
        unconvertible.push_back({converted.size(), codePoint});
        converted += '?';
        return length;
    });
}

uint16_t GbkCodeOf(char32_t codePoint)
{
    if (codePoint >= 0x10000)
        return 0;
    const uint16_t form = GbkFormOf(codePoint);
    return form == kNotInGbk || form == kAskConverter ? 0 : form;
}

Text Gb18030FourByteForm(char32_t codePoint)
{
    thread_local CharsetConverter converter("GB18030", "UTF-8");
    std::string utf8;
    AppendUtf8(utf8, codePoint);
    const Text form =
        converter.Convert(utf8, [](std::string_view rest, std::string&) { return rest.size(); });
    return IsFourByteForm(form) && form.size() == 4 ? form : Text();
}

std::string CodePointName(char32_t codePoint)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

}  // namespace tolvane
