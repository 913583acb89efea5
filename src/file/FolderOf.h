#pragma once

#include <string>

namespace tolvane {

// The folder a path's file lies in: "." for a bare name, "/" for a file in
// the root.
std::string FolderOf(const std::string& path);

}  // namespace tolvane
