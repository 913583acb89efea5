#pragma once

#include <string>

namespace tolvane {

// The folder a file dialog starts in (platform encoding): `remembered` while
// it is still a folder, otherwise the desktop or the documents folder in
// `home` where one exists, otherwise `home` itself. Never the working folder
// the program happens to run in, which holds its own settings.
std::string StartFolder(const std::string& remembered, const std::string& home);

}  // namespace tolvane
