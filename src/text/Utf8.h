#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/TextUtils.h"

namespace tolvane {

// Decodes the well-formed UTF-8 character at `pos` and moves past it; false,
// with `pos` unchanged, for a malformed, overlong or cut-off sequence, a
// surrogate or a value beyond U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& c);

// Writes `c` as UTF-8 to `out`, which has room for four bytes; the bytes written.
int EncodeUtf8(char32_t c, char* out);

void AppendUtf8(std::string& out, char32_t c);

// How many continuation bytes follow `lead`, and the range the first of them
// must lie in so that no overlong form, surrogate or value past U+10FFFF
// passes; false for a byte that starts no sequence.
// Inline: the scans call it for every character beyond ASCII.
inline bool Utf8LeadByte(unsigned char lead, int& continuations, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    return true;
}

// Tells, piece by piece, whether bytes are well-formed UTF-8 and whether they
// hold any character beyond ASCII. A sequence may continue in the next piece.
class Utf8Scanner {
public:
    void Feed(std::string_view bytes)
    {
        Feed(bytes, [](char32_t) { return true; });
    }
    // The same, handing each whole character beyond ASCII to `onCharacter`;
    // a character it answers false for makes the bytes invalid.
    template <class OnCharacter> void Feed(std::string_view bytes, OnCharacter&& onCharacter);
    // After the last piece: a sequence cut off at the end makes the bytes invalid.
    bool Valid() const { return m_valid && m_pending == 0; }
    bool StillValid() const { return m_valid; }
    bool SawMultiByte() const { return m_multiByte; }

private:
    bool m_valid = true;
    bool m_multiByte = false;
    int m_pending = 0;                          // continuation bytes still to come
    unsigned char m_low = 0x80, m_high = 0xBF;  // the range of the next continuation byte
    char32_t m_value = 0;                       // the character read so far
};

template <class OnCharacter> void Utf8Scanner::Feed(std::string_view bytes, OnCharacter&& onCharacter)
{
    for (size_t i = 0; i < bytes.size() && m_valid; ++i) {
        if (m_pending == 0) {
            i = AsciiRunEnd(bytes, i);
            if (i == bytes.size())
                break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (m_pending > 0) {
            if (byte < m_low || byte > m_high) {
                m_valid = false;
                break;
            }
            m_low = 0x80;
            m_high = 0xBF;
            m_value = (m_value << 6) | (byte & 0x3F);
            if (--m_pending == 0 && !onCharacter(m_value))
                m_valid = false;
        } else if (byte >= 0x80) {
            if (!Utf8LeadByte(byte, m_pending, m_low, m_high)) {
                m_valid = false;
                break;
            }
            m_value = byte & (0x3F >> m_pending);
            m_multiByte = true;
        }
    }
}

}  // namespace tolvane
