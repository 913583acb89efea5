#pragma once

#include <algorithm>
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
bool IsTrimSpace(unsigned char byte);

// `text` without the white space TrimText removes, as a view into it.
inline std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// True for a text of bytes below 0x80 alone: ASCII, which GBK and UTF-8
// write alike, byte for byte.
inline bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace tolvane
