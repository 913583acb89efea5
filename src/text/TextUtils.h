#pragma once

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

}  // namespace tolvane
