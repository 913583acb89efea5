#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// GB18030's four-byte form of `c`, worked out from the standard's ranges so
// it reads the same on every system (not every Windows has code page 54936):
// empty for a character that has no such form (ASCII, one GB18030 writes in
// two bytes, a surrogate, or beyond U+10FFFF).
[[nodiscard]] std::string Gb18030FourByteOf(char32_t c);

// The character of a four-byte form; false for bytes that are none, or a
// form no character has.
[[nodiscard]] bool CodePointOfGb18030FourByte(std::string_view form, char32_t& c);

}  // namespace tolvane
