#include "app/FolderMemory.h"

#include <algorithm>
#include <string_view>

#include "file/FileIo.h"
#include "file/FolderOf.h"
#include "file/PathText.h"

namespace tolvane {

namespace {

constexpr const char* kKeys[kFolderKinds] = {"source", "output", "encrypted", "errorlist", "previous"};
// A settings file of a few lines; anything larger is not ours.
constexpr uint64_t kMostBytes = 64 * 1024;

}  // namespace

FolderMemory FolderMemory::Read(const std::string& path)
{
    FolderMemory memory;
    const Result<std::string> bytes = ReadFileBytes(path, kMostBytes);
    if (!bytes)
        return memory;
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        for (size_t kind = 0; kind < kFolderKinds; ++kind)
            if (line.substr(0, equals) == kKeys[kind])
                memory.Set(static_cast<FolderKind>(kind), std::string(line.substr(equals + 1)));
    }
    return memory;
}

Result<void> FolderMemory::Write(const std::string& path) const
{
    std::string text;
    for (size_t kind = 0; kind < kFolderKinds; ++kind)
        if (!m_folders[kind].empty())
            text += std::string(kKeys[kind]) + "=" + m_folders[kind] + "\n";
    return WriteFileAtomically(path, text);
}

void FolderMemory::Set(FolderKind kind, std::string folder)
{
    // A line break would end the line early and a zero byte no path holds.
    if (folder.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return;
    m_folders[static_cast<size_t>(kind)] = std::move(folder);
}

void FolderMemory::SetFromFile(FolderKind kind, const std::string& filePath)
{
    // A bare name tells no folder; on Windows a chosen path may have '\\'.
    if (std::none_of(filePath.begin(), filePath.end(), IsPathSeparator))
        return;
    Set(kind, FolderOf(filePath));
}

}  // namespace tolvane
