#include "ui/shell/RememberedFolders.h"

#include "ui/shell/AppValues.h"

namespace tolvane {

namespace {

std::string MemoryPath()
{
    const std::string& folder = ApplicationValues().g_workDir;
    return folder.empty() ? std::string() : folder + "/" + FolderMemory::FileName();
}

template <typename Change> void Update(Change change)
{
    const std::string path = MemoryPath();
    if (path.empty())
        return;
    FolderMemory memory = FolderMemory::Read(path);
    change(memory);
    (void)memory.Write(path);
}

}  // namespace

std::string LastFolder(FolderKind kind)
{
    const std::string path = MemoryPath();
    return path.empty() ? std::string() : FolderMemory::Read(path).Get(kind);
}

void RememberFolderOf(FolderKind kind, const std::string& filePath)
{
    Update([&](FolderMemory& memory) { memory.SetFromFile(kind, filePath); });
}

void RememberFolder(FolderKind kind, const std::string& folder)
{
    Update([&](FolderMemory& memory) { memory.Set(kind, folder); });
}

}  // namespace tolvane
