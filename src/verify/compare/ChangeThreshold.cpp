#include "verify/compare/ChangeThreshold.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "file/FileIo.h"
#include "verify/compare/PayrollComparison.h"

namespace tolvane {

namespace {

constexpr std::string_view kKey = "changepercent=";
// One short line; anything larger is not ours.
constexpr uint64_t kMostBytes = 4 * 1024;

}  // namespace

const char* ChangeThresholdFileName()
{
    return "compare.ini";
}

int ReadChangePercent(const std::string& path)
{
    const Result<std::string> bytes = ReadFileBytes(path, kMostBytes);
    if (!bytes || !std::string_view(*bytes).starts_with(kKey))
        return kDefaultChangePercent;
    std::string_view digits = std::string_view(*bytes).substr(kKey.size());
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r'))
        digits.remove_suffix(1);
    int percent = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    if (error != std::errc() || end != digits.data() + digits.size() || percent < kMinChangePercent ||
        percent > kMaxChangePercent)
        return kDefaultChangePercent;
    return percent;
}

Result<void> WriteChangePercent(const std::string& path, int percent)
{
    const int kept = std::clamp(percent, kMinChangePercent, kMaxChangePercent);
    return WriteFileAtomically(path, std::string(kKey) + std::to_string(kept) + "\n");
}

}  // namespace tolvane
