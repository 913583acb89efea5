#pragma once

#include <string>

namespace tolvane {

// Appends `argument` to a Windows command line as the C runtime splits it
// again: in quotes when it has a blank or a quote or is empty, a quote
// escaped, and the backslashes before a quote (or the closing one) doubled.
void AppendQuotedArgument(std::wstring& line, const std::wstring& argument);

}  // namespace tolvane
