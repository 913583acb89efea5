#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"

namespace tolvane::test {

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-payroll-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(std::string_view name) const { return m_path + "/" + std::string(name); }

    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The names of the files in the folder, to show that nothing was left behind.
    size_t FileCount() const
    {
        return static_cast<size_t>(std::distance(
            std::filesystem::directory_iterator(m_path), std::filesystem::directory_iterator()));
    }

private:
    std::string m_path;
};

// Validates the GBK text `bytes` as a text source named `name`.
inline ValidationState ValidateText(
    std::string_view bytes, const TextList& prefixes = {}, std::string_view name = "pay.txt")
{
    ScratchDir dir;
    ValidationState state;
    state.m_srcPath = dir.Write(name, bytes);
    RunValidation(state, ExcelSetting {}, prefixes);
    return state;
}

// Readable failure output: GBK shown as UTF-8.
inline std::string Shown(std::string_view gbk)
{
    return GbkToUtf8(gbk);
}

}  // namespace tolvane::test
