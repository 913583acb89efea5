#pragma once

#include <string>

namespace tolvane {

// Whether writing `target` would replace the file at `existing`: both name
// the same file (same device and inode, through links too), or resolve to the
// same path once their folders' links are followed. False when `existing`
// is not there.
bool WouldReplace(const std::string& target, const std::string& existing);

}  // namespace tolvane
