#pragma once

#include <string_view>

#include "text/TextUtils.h"

namespace tolvane {

// `text` without the white space TrimText removes, as a view into it.
inline std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && IsTrimSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

}  // namespace tolvane
