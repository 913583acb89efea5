#include "file/FolderLock.h"

namespace tolvane {

namespace {

// A list longer than this was not written by us; the rest of it is ignored.
constexpr size_t kMaxNotedBytes = 64 * 1024;

}  // namespace

// Taking and letting go of the lock are the system's own (file/posix,
// file/win32); the list of temporary files is the same everywhere.

Result<void> FolderLock::Note(std::string_view name)
{
    if (!Held())
        return {};
    return AppendNative(m_handle, std::string(name) + "\n");
}

std::vector<std::string> FolderLock::Noted() const
{
    std::vector<std::string> names;
    if (!Held())
        return names;
    std::string bytes(kMaxNotedBytes, '\0');
    const Result<size_t> got = ReadNativeAt(m_handle, 0, bytes.data(), bytes.size());
    if (!got || *got == 0)
        return names;
    bytes.resize(*got);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            break;  // a line its writer did not finish names nothing it made
        if (end > start)
            names.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void FolderLock::Forget()
{
    if (Held() && !EmptyNative(m_handle))
        return;  // the list stays; what it names is gone, so it does no harm
}

}  // namespace tolvane
