#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace tolvane {

// The one local file a drag carries (platform encoding), or nothing for
// several files, a folder, or what is not a local file at all.
std::optional<std::string> DroppedFile(const QMimeData* mime);

}  // namespace tolvane
