#include "ledger/RecordedFile.h"

#include <optional>

#include "file/FileIo.h"
#include "ledger/FileDigest.h"
#include "text/GbkLiteral.h"

namespace tolvane {

RecordedFileState StateOfRecordedFile(const std::string& path, const std::string& sha256)
{
    if (path.empty() || !CanOpenForReading(path))
        return RecordedFileState::Missing;
    const std::optional<FileDigest> digest = DigestOfFile(path);
    return digest && digest->sha256 == sha256 ? RecordedFileState::Unchanged : RecordedFileState::Changed;
}

Text RecordedFileStateText(RecordedFileState state)
{
    switch (state) {
    case RecordedFileState::Unchanged:
        break;
    case RecordedFileState::Missing:
        return GBK("已移动或删除");
    case RecordedFileState::Changed:
        return GBK("已被修改");
    }
    return {};
}

}  // namespace tolvane
