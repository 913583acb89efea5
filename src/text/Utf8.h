#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

// Decodes the well-formed UTF-8 character at `pos` and moves past it; false,
// with `pos` unchanged, for a malformed, overlong or cut-off sequence, a
// surrogate or a value beyond U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& c);

// Writes `c` as UTF-8 to `out`, which has room for four bytes; the bytes written.
int EncodeUtf8(char32_t c, char* out);

void AppendUtf8(std::string& out, char32_t c);

// Tells, piece by piece, whether bytes are well-formed UTF-8 and whether they
// hold any character beyond ASCII. A sequence may continue in the next piece.
class Utf8Scanner {
public:
    void Feed(std::string_view bytes);
    // After the last piece: a sequence cut off at the end makes the bytes invalid.
    bool Valid() const { return m_valid && m_pending == 0; }
    bool StillValid() const { return m_valid; }
    bool SawMultiByte() const { return m_multiByte; }

private:
    bool m_valid = true;
    bool m_multiByte = false;
    int m_pending = 0;                  // continuation bytes still to come
    unsigned char m_low = 0x80, m_high = 0xBF;  // the range of the next continuation byte
};

}  // namespace tolvane
