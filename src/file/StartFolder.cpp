#include "file/StartFolder.h"

#include <filesystem>
#include <system_error>

#include "file/PathText.h"

namespace tolvane {

namespace {

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace

std::string StartFolder(const std::string& remembered, const std::string& home)
{
    if (IsFolder(remembered))
        return remembered;
    if (home.empty())
        return home;
    // A Chinese desktop names them in Chinese, an English one in English.
    for (const char* name : {"桌面", "Desktop", "文档", "Documents"}) {
        const std::string candidate = home + (home.ends_with('/') ? "" : "/") + name;
        if (IsFolder(candidate))
            return candidate;
    }
    return home;
}

}  // namespace tolvane
