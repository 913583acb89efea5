#pragma once

#include <string>

#include "app/FolderMemory.h"

namespace tolvane {

// The folder the dialogs for a kind of file start in: the one last used, kept
// in the working folder beside config.dat. Empty when none is known.
std::string LastFolder(FolderKind kind);
// Remembers the folder of a chosen file, or a chosen folder itself. A settings
// file that cannot be written only means the next dialog starts elsewhere.
void RememberFolderOf(FolderKind kind, const std::string& filePath);
void RememberFolder(FolderKind kind, const std::string& folder);

}  // namespace tolvane
