#include "text/CharsetConverter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>

#include "text/Gb18030FourByte.h"
#include "text/Utf8.h"

// The Windows side of the converter: UTF-8, UTF-16 and GB18030's four-byte
// forms are worked out here, every other charset goes through its code page
// one character at a time, so a refusal lands on the byte it belongs to, as
// with iconv. The rules follow glibc's: GBK's user-defined areas, which code
// page 936 reads as private-use characters, are refused either way.

namespace tolvane {

namespace {

enum class Kind {
    Utf8,
    Utf16Le,
    Utf16Be,
    Gb18030,
    CodePage
};

struct Charset {
    Kind kind = Kind::CodePage;
    UINT codePage = 0;
    bool doubleByte = false;
    bool refusesPrivateUse = false;
    bool gapsAreControls = false;
};

struct Conversion {
    Charset from;
    Charset to;
};

constexpr UINT kGbk = 936;

// The names iconv knows the code pages by that have no "CP" name there.
struct NamedCodePage {
    const char* name;
    UINT codePage;
};
constexpr NamedCodePage kNamedCodePages[] = {
    {"GBK", kGbk},
    {"ASCII", 20127},
    {"MACINTOSH", 10000},
    {"MACARABIC", 10004},
    {"MACHEBREW", 10005},
    {"MACGREEK", 10006},
    {"MAC-CYRILLIC", 10007},
    {"MACCYRILLIC", 10007},
    {"MACROMANIA", 10010},
    {"MAC-UK", 10017},
    {"MACUKRAINE", 10017},
    {"MACTHAI", 10021},
    {"MAC-CENTRALEUROPE", 10029},
    {"MACCENTRALEUROPE", 10029},
    {"MACICELAND", 10079},
    {"MACTURKISH", 10081},
    {"MACCROATIAN", 10082},
};

bool SameName(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

bool CharsetNamed(const char* name, Charset& charset)
{
    if (SameName(name, "UTF-8")) {
        charset.kind = Kind::Utf8;
        return true;
    }
    if (SameName(name, "UTF-16LE") || SameName(name, "UTF-16BE")) {
        charset.kind = SameName(name, "UTF-16LE") ? Kind::Utf16Le : Kind::Utf16Be;
        return true;
    }
    if (SameName(name, "GB18030")) {
        charset.kind = Kind::Gb18030;
        charset.codePage = kGbk;
        charset.doubleByte = true;
        return true;
    }
    UINT codePage = 0;
    for (const NamedCodePage& named : kNamedCodePages)
        if (SameName(name, named.name))
            codePage = named.codePage;
    if (codePage == 0 && _strnicmp(name, "CP", 2) == 0 && name[2] != '\0') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(name + 2, &end, 10);
        if (*end == '\0' && number > 0 && number < 65000)
            codePage = static_cast<UINT>(number);
    }
    CPINFO info;
    if (codePage == 0 || codePage == CP_UTF7 || !IsValidCodePage(codePage) || !GetCPInfo(codePage, &info))
        return false;
    charset.codePage = codePage;
    charset.doubleByte = info.MaxCharSize == 2;
    charset.refusesPrivateUse = codePage == kGbk;
    charset.gapsAreControls = codePage == 874 || (codePage >= 1250 && codePage <= 1258);
    return true;
}

bool IsPrivateUse(char32_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// One character of a code page's bytes through MultiByteToWideChar.
bool DecodeCodePage(const Charset& charset, std::string_view in, size_t pos, size_t& length, char32_t& c)
{
    const auto lead = static_cast<unsigned char>(in[pos]);
    length = charset.doubleByte && IsDBCSLeadByteEx(charset.codePage, lead) ? 2 : 1;
    if (pos + length > in.size())
        return false;
    wchar_t wide[2];
    const int units = MultiByteToWideChar(
        charset.codePage, MB_ERR_INVALID_CHARS, in.data() + pos, static_cast<int>(length), wide, 2);
    if (units == 1)
        c = wide[0];
    else if (units == 2 && IsSurrogate(wide[0]) && IsSurrogate(wide[1]))
        c = 0x10000 + ((static_cast<char32_t>(wide[0]) - 0xD800) << 10) + (wide[1] - 0xDC00);
    else
        return false;
    // A byte read as U+FFFD or a private-use character stands for nothing
    // the code page defines; so does a gap of the Windows pages (0x81 in
    // 1252, say), which Windows reads as the C1 control of the same number.
    if (charset.gapsAreControls && lead >= 0x80 && c >= 0x80 && c <= 0x9F)
        return false;
    return c != 0xFFFD && !(charset.refusesPrivateUse && IsPrivateUse(c));
}

bool DecodeUtf16(bool little, std::string_view in, size_t pos, size_t& length, char32_t& c)
{
    const auto unit = [&](size_t at) {
        const auto a = static_cast<unsigned char>(in[at]), b = static_cast<unsigned char>(in[at + 1]);
        return static_cast<char32_t>(little ? a | b << 8 : b | a << 8);
    };
    if (pos + 2 > in.size())
        return false;
    c = unit(pos);
    length = 2;
    if (!IsSurrogate(c))
        return true;
    if (c >= 0xDC00 || pos + 4 > in.size())
        return false;
    const char32_t low = unit(pos + 2);
    if (low < 0xDC00 || low > 0xDFFF)
        return false;
    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    length = 4;
    return true;
}

bool Decode(const Charset& charset, std::string_view in, size_t pos, size_t& length, char32_t& c)
{
    switch (charset.kind) {
    case Kind::Utf8: {
        size_t end = pos;
        if (!DecodeUtf8(in, end, c))
            return false;
        length = end - pos;
        return true;
    }
    case Kind::Utf16Le:
    case Kind::Utf16Be:
        return DecodeUtf16(charset.kind == Kind::Utf16Le, in, pos, length, c);
    case Kind::Gb18030: {
        const auto lead = static_cast<unsigned char>(in[pos]);
        if (lead < 0x80) {
            c = lead;
            length = 1;
            return true;
        }
        if (pos + 1 < in.size() && in[pos + 1] >= '0' && in[pos + 1] <= '9') {
            length = 4;
            return pos + 4 <= in.size() && CodePointOfGb18030FourByte(in.substr(pos, 4), c);
        }
        return DecodeCodePage(charset, in, pos, length, c);
    }
    case Kind::CodePage:
        return DecodeCodePage(charset, in, pos, length, c);
    }
    return false;
}

int WideOf(char32_t c, wchar_t* wide)
{
    if (c < 0x10000) {
        wide[0] = static_cast<wchar_t>(c);
        return 1;
    }
    wide[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

// One character into a code page, never through a best-fit stand-in.
bool EncodeCodePage(const Charset& charset, char32_t c, std::string& out)
{
    if (charset.refusesPrivateUse && IsPrivateUse(c))
        return false;
    wchar_t wide[2];
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(charset.codePage, WC_NO_BEST_FIT_CHARS, wide, WideOf(c, wide),
        bytes, sizeof bytes, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    out.append(bytes, static_cast<size_t>(length));
    return true;
}

bool Encode(const Charset& charset, char32_t c, std::string& out)
{
    switch (charset.kind) {
    case Kind::Utf8:
        AppendUtf8(out, c);
        return true;
    case Kind::Utf16Le:
    case Kind::Utf16Be: {
        wchar_t wide[2];
        const int units = WideOf(c, wide);
        for (int i = 0; i < units; ++i) {
            const auto high = static_cast<char>(wide[i] >> 8), low = static_cast<char>(wide[i] & 0xFF);
            out += charset.kind == Kind::Utf16Le ? low : high;
            out += charset.kind == Kind::Utf16Le ? high : low;
        }
        return true;
    }
    case Kind::Gb18030: {
        if (c < 0x80) {
            out += static_cast<char>(c);
            return true;
        }
        // Code page 936 writes some private-use characters in GBK's
        // user-defined area; GB18030 gives them four bytes.
        if (!IsPrivateUse(c) && EncodeCodePage(charset, c, out))
            return true;
        const std::string form = Gb18030FourByteOf(c);
        out += form;
        return !form.empty();
    }
    case Kind::CodePage:
        return EncodeCodePage(charset, c, out);
    }
    return false;
}

}  // namespace

CharsetConverter::CharsetConverter(const char* to, const char* from) : m_cd(nullptr)
{
    Conversion conversion;
    if (CharsetNamed(from, conversion.from) && CharsetNamed(to, conversion.to))
        m_cd = new Conversion(conversion);
}

CharsetConverter::~CharsetConverter()
{
    delete static_cast<Conversion*>(m_cd);
}

bool CharsetConverter::IsOpen() const
{
    return m_cd != nullptr;
}

std::string CharsetConverter::Convert(std::string_view in, const OnBad& onBad)
{
    std::string out;
    if (!IsOpen())
        return out;
    const auto& conversion = *static_cast<const Conversion*>(m_cd);
    out.reserve(in.size() * 3 / 2 + 4);
    for (size_t pos = 0; pos < in.size();) {
        size_t length = 0;
        char32_t c = 0;
        const size_t before = out.size();
        if (Decode(conversion.from, in, pos, length, c) && Encode(conversion.to, c, out)) {
            pos += length;
            continue;
        }
        out.resize(before);
        pos += std::min(in.size() - pos, std::max<size_t>(1, onBad(in.substr(pos), out)));
    }
    return out;
}

}  // namespace tolvane
