#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/Text.h"

namespace tolvane {

// Appends the pieces of `text` between occurrences of `delimiter` to `list`
// (which is not emptied). Empty middle pieces stay; an empty last piece is dropped.
void SplitText(std::string_view text, std::string_view delimiter, TextList& list);

struct FileNameParts {
    Text baseName;
    Text extension;
};

// Base name and extension of the last path component, searched by GBK
// characters so that a trail byte never counts as "/", "\\" or ".".
// A component without "." is returned whole as both base name and extension.
FileNameParts SplitFileName(std::string_view path);

// Removes white space (space, tab, LF, VT, FF, CR) at both ends, in place.
// A text made only of white space becomes empty.
Text& TrimText(Text& text);

// True for the six white-space bytes TrimText removes.
inline bool IsTrimSpace(unsigned char byte)
{
    return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D);
}

// `text` without the white space TrimText removes, as a view into it.
inline std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// Where the run of bytes below 0x80 that starts at `from` ends: the first
// byte from 0x80 on, or the size. Eight bytes at a time, as most of a payroll is ASCII.
inline size_t AsciiRunEnd(std::string_view text, size_t from)
{
    const size_t size = text.size();
    while (from + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, text.data() + from, 8);
        const uint64_t high = word & 0x8080808080808080u;
        if (high != 0) {
            // The first byte with its high bit set: the lowest one on a little-endian machine.
            if constexpr (std::endian::native == std::endian::little)
                return from + static_cast<size_t>(std::countr_zero(high) / 8);
            break;
        }
        from += 8;
    }
    while (from < size && static_cast<unsigned char>(text[from]) < 0x80)
        ++from;
    return from;
}

// True for a text of bytes below 0x80 alone: ASCII, which GBK and UTF-8
// write alike, byte for byte.
inline bool IsAscii(std::string_view text)
{
    return AsciiRunEnd(text, 0) == text.size();
}

}  // namespace tolvane
