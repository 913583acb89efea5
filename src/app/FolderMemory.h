#pragma once

#include <array>
#include <string>

#include "base/Result.h"

namespace tolvane {

// The kinds of file whose folder the open and folder dialogs remember.
enum class FolderKind : uint8_t {
    Source,     // payroll sources
    Output,     // where encrypted files are written
    Encrypted,  // encrypted files chosen for verification
    ErrorList,  // exported error lists
    Previous,   // last month's files chosen for the comparison
};
inline constexpr size_t kFolderKinds = 5;

// The folder last used for each kind, kept in a file of the program's own
// ("folders.ini" beside config.dat, whose format is the bank's): one
// "kind=folder" line each, paths in the platform's encoding.
class FolderMemory {
public:
    static const char* FileName() { return "folders.ini"; }

    // Reads the file; a missing or damaged one remembers nothing.
    static FolderMemory Read(const std::string& path);
    [[nodiscard]] Result<void> Write(const std::string& path) const;

    // Empty when none was remembered.
    const std::string& Get(FolderKind kind) const { return m_folders[static_cast<size_t>(kind)]; }
    void Set(FolderKind kind, std::string folder);
    // The folder of `filePath`, for the kind.
    void SetFromFile(FolderKind kind, const std::string& filePath);

private:
    std::array<std::string, kFolderKinds> m_folders;
};

}  // namespace tolvane
