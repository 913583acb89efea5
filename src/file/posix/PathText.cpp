#include "file/PathText.h"

namespace tolvane {

// Paths are bytes here: UTF-8 text is the path as it is.
std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    return path.native();
}

bool IsPathSeparator(char c)
{
    return c == '/';
}

size_t PathRootLength(std::string_view path)
{
    return !path.empty() && path.front() == '/' ? 1 : 0;
}

bool SamePathText(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return a == b;
}

bool IsBareFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
        name.find('\0') == std::string_view::npos;
}

}  // namespace tolvane
