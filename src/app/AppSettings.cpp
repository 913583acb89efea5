#include "app/AppSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tolvane {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

}  // namespace

std::string PageUrlFor(const char* environmentValue, std::string_view fallback)
{
    // The address goes to the shell's "open": only a web address may replace
    // the default, never a local file or program.
    if (environmentValue) {
        std::string_view value(environmentValue);
        if (StartsWithNoCase(value, "https://") || StartsWithNoCase(value, "http://"))
            return std::string(value);
    }
    return std::string(fallback);
}

const std::string& PlatformPageUrl()
{
    static const std::string url =
        PageUrlFor(std::getenv("TOLVANE_PLATFORM_URL"), "https://payroll.example.com/");
    return url;
}

const std::string& DownloadPageUrl()
{
    static const std::string url =
        PageUrlFor(std::getenv("TOLVANE_DOWNLOAD_URL"), "https://www.example.com/tolvane/download");
    return url;
}

}  // namespace tolvane
