#include "text/Utf8.h"

namespace tolvane {

bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& c)
{
    if (pos >= text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        c = lead;
        ++pos;
        return true;
    }
    int continuations;
    unsigned char low, high;
    if (!Utf8LeadByte(lead, continuations, low, high) ||
        pos + static_cast<size_t>(continuations) >= text.size())
        return false;
    char32_t value = lead & (0x3F >> continuations);
    for (int i = 1; i <= continuations; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        if (byte < low || byte > high)
            return false;
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (byte & 0x3F);
    }
    c = value;
    pos += static_cast<size_t>(continuations) + 1;
    return true;
}

int EncodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[4];
    out.append(bytes, static_cast<size_t>(EncodeUtf8(c, bytes)));
}

}  // namespace tolvane
