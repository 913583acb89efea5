#include "file/SameFile.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include "file/FolderOf.h"

namespace tolvane {

namespace {

// The path with every link resolved; for a missing file, its resolved folder
// and its own name. Empty when the folder cannot be resolved either.
std::string ResolvedPath(const std::string& path)
{
    struct Freer {
        void operator()(char* p) const { std::free(p); }
    };
    if (std::unique_ptr<char, Freer> whole {::realpath(path.c_str(), nullptr)})
        return whole.get();
    const std::string folder = FolderOf(path);
    std::unique_ptr<char, Freer> resolved {::realpath(folder.c_str(), nullptr)};
    if (!resolved)
        return {};
    const size_t slash = path.rfind('/');
    return std::string(resolved.get()) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

bool WouldReplace(const std::string& target, const std::string& existing)
{
    struct stat existingInfo { };
    if (existing.empty() || ::stat(existing.c_str(), &existingInfo) != 0)
        return false;
    struct stat targetInfo { };
    if (::stat(target.c_str(), &targetInfo) == 0 && targetInfo.st_dev == existingInfo.st_dev &&
        targetInfo.st_ino == existingInfo.st_ino)
        return true;
    const std::string resolvedTarget = ResolvedPath(target);
    return !resolvedTarget.empty() && resolvedTarget == ResolvedPath(existing);
}

}  // namespace tolvane
