#include "file/PathText.h"

#include <windows.h>

namespace tolvane {

namespace {

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Converted here rather than by std::filesystem, which reads a narrow string
// in the ANSI code page. Invalid UTF-8 becomes U+FFFD instead of failing, so
// such a path simply names no file.
std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
    return std::filesystem::path(std::move(text));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), bytes, nullptr, nullptr);
    return text;
}

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

size_t PathRootLength(std::string_view path)
{
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        return path.size() > 2 && IsPathSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        // "\\server\share\", and "\\?\C:\" alike: two parts after the pair.
        size_t at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !IsPathSeparator(path[at]))
                ++at;
            if (at < path.size())
                ++at;
        }
        return at;
    }
    return !path.empty() && IsPathSeparator(path.front()) ? 1 : 0;
}

bool SamePathText(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // File names compare without case on Windows, as the file system does.
    const std::wstring first = a.lexically_normal().native();
    const std::wstring second = b.lexically_normal().native();
    return ::CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
               static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

bool IsBareFileName(std::string_view name)
{
    // ':' would name a drive ("C:x") or a stream of another file ("a:b").
    return !name.empty() && name != "." && name != ".." &&
        name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace tolvane
