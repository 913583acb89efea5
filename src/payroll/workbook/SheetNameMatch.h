#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace tolvane {

// A sheet name with its letters in one case, for comparing names the way the
// spreadsheet does (its sheet names are unique regardless of case). Folds
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters, and the
// full-width Latin letters; other characters and invalid bytes stay as they are.
std::string FoldSheetName(std::string_view utf8);

// The position of the sheet called `gbkName` among `utf8Names`, compared
// without regard to letter case; the first one when several match.
std::optional<size_t> FindSheet(const std::vector<std::string>& utf8Names, const Text& gbkName);

}  // namespace tolvane
