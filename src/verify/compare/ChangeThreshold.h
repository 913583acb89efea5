#pragma once

#include <string>

#include "base/Result.h"

namespace tolvane {

// The share by which an account's amount may move before the comparison lists
// it, as the clerk sets it on the comparison screen. Past 100 % only the
// "more than twice" rule, which holds at any setting, would still list anything.
inline constexpr int kMinChangePercent = 1;
inline constexpr int kMaxChangePercent = 100;

// The setting is kept in a file of the program's own beside config.dat, one
// "changepercent=N" line.
const char* ChangeThresholdFileName();

// The percent kept in the file; the default for a missing or damaged file
// and for a value outside the range.
int ReadChangePercent(const std::string& path);
// Keeps `percent`, brought into the range first.
[[nodiscard]] Result<void> WriteChangePercent(const std::string& path, int percent);

}  // namespace tolvane
