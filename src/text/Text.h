#pragma once

#include <string>
#include <vector>

namespace tolvane {

// A text of the program: GBK bytes with an explicit length. Every length and
// position counts bytes, and a text may hold zero bytes.
using Text = std::string;
using TextList = std::vector<Text>;

}  // namespace tolvane
