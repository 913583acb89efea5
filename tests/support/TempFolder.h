#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "file/PathText.h"
#include "support/FileBytes.h"

namespace tolvane::test {

// A fresh folder under the system's temporary folder for one test (or one
// benchmark), removed with everything in it afterwards.
// A path in one form for comparisons: the system's separators, no "." or
// "..". Windows paths come as C:/a/b from Qt and as C:\a\b from the
// file layer; both name one file.
inline std::string NormalPath(const std::string& path)
{
    return Utf8FromPath(PathFromUtf8(path).lexically_normal());
}

class TempFolder {
public:
    TempFolder()
    {
        // A name of its own, as mkdtemp makes one, on every system.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto path =
                std::filesystem::temp_directory_path() / ("tolvane-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(path, error)) {
                std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
                m_path = path;
            }
        }
        if (m_path.empty())
            throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempFolder()
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // A folder a test left read-only must not keep its files.
        for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
            if (entry.is_directory(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Names and paths are UTF-8 text, as the program passes them; a narrow
    // string made into a path would take the ANSI code page on Windows.
    std::string PathText() const { return Utf8FromPath(m_path); }
    std::string File(std::string_view name) const { return Utf8FromPath(m_path / PathFromUtf8(name)); }
    // Makes the folder `name` in the folder and returns its path.
    std::string MakeFolder(std::string_view name) const
    {
        const std::string path = File(name);
        std::filesystem::create_directory(PathFromUtf8(path));
        return path;
    }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::string path = File(name);
        WriteAll(PathFromUtf8(path), bytes);
        return path;
    }

    std::string Read(std::string_view name) const { return ReadAll(PathFromUtf8(File(name))); }

    // Names of everything in the folder, sorted: what a test left behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace tolvane::test
