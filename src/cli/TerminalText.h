#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::cli {

// Texts for the terminal, GBK in, UTF-8 out. Control characters that come
// from a source (ESC, BEL, a bare CR...) would otherwise move the cursor,
// clear the screen or retitle the window: each is printed as "\x" and its
// code in two upper-case hex digits instead ("\x1B" for ESC), the C1
// controls U+0080..U+009F likewise ("\x9B").

// A text of the tool's own with source fields inside (the messages, the
// comparison report): its tabs and line ends stay, CR LF becoming LF.
std::string TerminalText(std::string_view gbk);

// One field of a source, printed on its own: every control is escaped,
// tabs and line breaks too, so a record stays on its line.
std::string TerminalField(std::string_view gbk);

// The columns TerminalField(gbk) takes on a terminal with a CJK font: one a
// GBK byte, four an escaped control.
size_t TerminalFieldWidth(std::string_view gbk);

}  // namespace tolvane::cli
