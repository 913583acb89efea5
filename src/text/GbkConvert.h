#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace tolvane {

// GBK (code page 936) to UTF-8. A byte that does not start a valid GBK
// character becomes U+FFFD and conversion goes on with the next byte. A
// four-byte sequence of GB18030, GBK's own extension, is shown as its
// character: the program names characters GBK lacks that way in its messages.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot represent, and a byte that is not
// valid UTF-8, becomes "?".
Text Utf8ToGbk(std::string_view utf8);

// A character that became "?": where the "?" stands in the GBK text, and
// what it was (U+FFFD for bytes that were no UTF-8 character).
struct Unconvertible {
    size_t offset = 0;
    char32_t codePoint = 0;
};

// The same, telling each character that GBK could not hold.
Text Utf8ToGbk(std::string_view utf8, std::vector<Unconvertible>& unconvertible);
// The same into `out`, whose room is reused: a source converted line by line
// allocates once.
void Utf8ToGbk(std::string_view utf8, Text& out, std::vector<Unconvertible>& unconvertible);

// The two bytes GBK writes the character in, the lead byte high; 0 when GBK
// has no two-byte form of it. Asked of the same table as the conversion.
uint16_t GbkCodeOf(char32_t codePoint);

// The character as GB18030 writes it (four bytes for every character GBK
// lacks), for naming it inside a GBK message; empty when there is no such form.
Text Gb18030FourByteForm(char32_t codePoint);

// "U+4E00", "U+20000": at least four upper-case hex digits.
std::string CodePointName(char32_t codePoint);

}  // namespace tolvane
