#pragma once

#include <string>

namespace tolvane {

// Addresses the program opens in the browser. Defaults are ours; the
// environment variables TOLVANE_PLATFORM_URL and TOLVANE_DOWNLOAD_URL override them.
const std::string& PlatformPageUrl();  // the payroll platform (banner click)
const std::string& DownloadPageUrl();  // the bank's download page (notice)

}  // namespace tolvane
