#include "file/SameFile.h"

#include "file/NativeFile.h"
#include "file/PathText.h"

namespace tolvane {

bool WouldReplace(const std::string& target, const std::string& existing)
{
    const std::optional<FileIdentity> existingId = IdentityOf(existing);
    if (!existingId)
        return false;
    if (IdentityOf(target) == existingId)
        return true;
    const std::string resolvedTarget = ResolvedPath(target);
    return !resolvedTarget.empty() &&
        SamePathText(PathFromUtf8(resolvedTarget), PathFromUtf8(ResolvedPath(existing)));
}

}  // namespace tolvane
