#pragma once

#include "text/GbkConvert.h"

// The program's own texts are written in UTF-8 in the source and used as GBK.
// GBK("...") converts a literal once, at its first use, and keeps the result.
#define GBK(utf8Literal)                                                                                     \
    ([]() -> const ::tolvane::Text& {                                                                        \
        static const ::tolvane::Text converted = ::tolvane::Utf8ToGbk(utf8Literal);                          \
        return converted;                                                                                    \
    }())
