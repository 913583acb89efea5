#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Addresses the program opens in the browser. Defaults are ours; the
// environment variables TOLVANE_PLATFORM_URL and TOLVANE_DOWNLOAD_URL override them.
const std::string& PlatformPageUrl();  // the payroll platform (banner click)
const std::string& DownloadPageUrl();  // the bank's download page (notice)

// The address for a given value of an override variable (null when not set):
// the value when it is an http or https address, otherwise `fallback`.
std::string PageUrlFor(const char* environmentValue, std::string_view fallback);

}  // namespace tolvane
