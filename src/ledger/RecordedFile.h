#pragma once

#include <string>

#include "text/Text.h"

namespace tolvane {

// Whether a file the ledger recorded still stands as it was written.
enum class RecordedFileState {
    Unchanged,
    Missing,  // no longer at its path: moved or deleted
    Changed,  // at its path with other bytes
};

RecordedFileState StateOfRecordedFile(const std::string& path, const std::string& sha256);

// "已移动或删除", "已被修改"; empty for an unchanged file.
Text RecordedFileStateText(RecordedFileState state);

}  // namespace tolvane
