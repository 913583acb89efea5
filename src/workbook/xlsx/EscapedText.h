#pragma once

#include <string>

#include "text/Utf8.h"  // AppendUtf8, for the readers that decode characters

namespace tolvane {

// Workbook strings write characters XML cannot carry as "_xHHHH_" (a UTF-16 code
// unit in hex); "_x005F_" escapes a literal "_" so that "_x005F_x0041_" reads
// "_x0041_". Decodes them in place; a lone surrogate or U+0000 becomes U+FFFD.
void DecodeEscapedText(std::string& text);

}  // namespace tolvane
