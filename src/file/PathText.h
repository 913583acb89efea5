#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane {

// Paths travel through the program as UTF-8 text. These are the only places
// a path object is made from text or turned back: on Windows a narrow
// string would be read in the ANSI code page instead.
[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view utf8);
[[nodiscard]] std::string Utf8FromPath(const std::filesystem::path& path);

// Whether `c` separates a path's parts: '/', and '\' on Windows.
[[nodiscard]] bool IsPathSeparator(char c);
// How long the root at the start of `path` is: "/" here; a drive ("C:",
// "C:\"), a "\\server\share\" or a leading separator on Windows. 0 for a
// relative path.
[[nodiscard]] size_t PathRootLength(std::string_view path);
// Whether two resolved paths name one place: case matters on POSIX only.
[[nodiscard]] bool SamePathText(const std::filesystem::path& a, const std::filesystem::path& b);
// Whether `name` is a name inside a folder and nothing more: no separator,
// no drive or stream (':' on Windows), not "." or "..", no NUL.
[[nodiscard]] bool IsBareFileName(std::string_view name);

// The last part of `path`, after its folder.
[[nodiscard]] std::string_view FileNamePart(std::string_view path);
// `name` inside `folder`, with one separator between them.
[[nodiscard]] std::string PathInFolder(const std::string& folder, std::string_view name);

}  // namespace tolvane
