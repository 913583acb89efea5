#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// A private empty file in the system's temporary folder, for a C library that
// writes only to a file it opens by name itself; removed when this goes.
class ScratchFile {
public:
    // Named after `prefix` and random letters.
    explicit ScratchFile(std::string_view prefix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // The file's path, empty when none could be made. A C library's fopen
    // takes it as it is: on Windows it holds ASCII only.
    const std::string& Path() const { return m_path; }
    // Where such a library puts temporary files of its own; empty for its
    // own default.
    const std::string& LibraryTempFolder() const { return m_libraryTemp; }

private:
    std::string m_path;
    std::string m_libraryTemp;
};

}  // namespace tolvane
