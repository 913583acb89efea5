#include "file/PathText.h"

namespace tolvane {

std::string_view FileNamePart(std::string_view path)
{
    size_t start = PathRootLength(path);
    for (size_t i = start; i < path.size(); ++i)
        if (IsPathSeparator(path[i]))
            start = i + 1;
    return path.substr(start);
}

std::string PathInFolder(const std::string& folder, std::string_view name)
{
    // A root ("/", "C:\") or a bare drive ("C:") already ends where a name goes.
    const bool ended =
        !folder.empty() && (IsPathSeparator(folder.back()) || PathRootLength(folder) == folder.size());
    std::string path = folder;
    if (!ended)
        path += '/';
    path += name;
    return path;
}

}  // namespace tolvane
