#pragma once

#include <cstdint>
#include <vector>

namespace tolvane {

// The password the spreadsheet encrypts a workbook with when only its
// structure is protected; it opens such workbooks without asking, and so do
// the readers. No other password is ever tried. UTF-16LE, as the key
// derivations take it.
inline std::vector<uint8_t> DefaultPasswordUtf16()
{
    std::vector<uint8_t> bytes;
    for (const char c : "VelvetSweatshop") {
        if (c != '\0') {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(0);
        }
    }
    return bytes;
}

}  // namespace tolvane
