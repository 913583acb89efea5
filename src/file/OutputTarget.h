#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The rules every file we write keeps, whichever front end names it.

// Whether `name` (a name inside a folder) is one the writers keep for
// themselves: the folder's lock file or one of their temporary files. A file
// of that name would be taken by the next write into its folder.
[[nodiscard]] bool IsReservedFileName(std::string_view name);
// The same for the last part of a path.
[[nodiscard]] bool HasReservedFileName(const std::string& path);

// Which of `inputs` (the files a run reads) writing `target` would replace:
// the same file, through links too, or the same path once resolved. Empty
// when none; an empty input counts for none.
[[nodiscard]] std::optional<size_t> ReplacedInput(
    const std::string& target, const std::vector<std::string>& inputs);

}  // namespace tolvane
