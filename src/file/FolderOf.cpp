#include "file/FolderOf.h"

#include "file/PathText.h"

namespace tolvane {

std::string FolderOf(const std::string& path)
{
    const size_t root = PathRootLength(path);
    size_t slash = std::string::npos;
    for (size_t i = root; i < path.size(); ++i)
        if (IsPathSeparator(path[i]))
            slash = i;
    // A file right under the root lies in the root itself ("/", "C:\", "C:").
    if (slash == std::string::npos)
        return root > 0 ? path.substr(0, root) : ".";
    if (slash == root && root > 0)
        return path.substr(0, root);
    return path.substr(0, slash);
}

}  // namespace tolvane
