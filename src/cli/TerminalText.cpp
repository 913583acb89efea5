#include "cli/TerminalText.h"

#include "text/GbkConvert.h"

namespace tolvane::cli {

namespace {

bool IsControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

void AppendEscaped(std::string& out, unsigned code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
}

// `utf8` with its controls escaped; `keepLayout` keeps tabs and LF and drops
// the CR of a CR LF.
std::string Escaped(const std::string& utf8, bool keepLayout)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (keepLayout && (byte == '\t' || byte == '\n')) {
            out += utf8[i];
        } else if (keepLayout && byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue;
        } else if (IsControlByte(byte)) {
            AppendEscaped(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080..U+009F in UTF-8: C2 followed by the code itself.
            AppendEscaped(out, static_cast<unsigned char>(utf8[++i]));
        } else {
            out += utf8[i];
        }
    }
    return out;
}

}  // namespace

std::string TerminalText(std::string_view gbk)
{
    return Escaped(GbkToUtf8(gbk), true);
}

std::string TerminalField(std::string_view gbk)
{
    return Escaped(GbkToUtf8(gbk), false);
}

size_t TerminalFieldWidth(std::string_view gbk)
{
    size_t width = gbk.size();
    for (const char c : gbk)
        if (IsControlByte(static_cast<unsigned char>(c)))
            width += 3;
    return width;
}

}  // namespace tolvane::cli
