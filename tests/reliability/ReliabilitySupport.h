#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "output/LocalClock.h"
#include "payroll/RunValidation.h"
#include "payroll/ValidationState.h"
#include "support/FileBytes.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"

namespace tolvane::test {

namespace fs = std::filesystem;

// A temporary folder open to every user, so a child process that gave up
// root can reach it.
class Scratch : public TempFolder {
public:
    Scratch()
    {
        fs::permissions(Path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    }
};

// Every file and folder under `root` with its contents ("/" for a folder),
// to show that an operation left a folder exactly as it found it.
inline std::map<std::string, std::string> FolderState(const fs::path& root)
{
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        state[name] = entry.is_directory() ? "/" : ReadAll(entry.path());
    }
    return state;
}

// A payroll of two records that passes every check, ready to be encrypted
// to `outPath`; the source it was read from lies in a folder of its own.
inline ValidationState PassedPayroll(const std::string& outPath)
{
    Scratch source;
    ValidationState check;
    check.m_srcPath = source.File("pay.txt");
    WriteAll(check.m_srcPath,
        "6228480012345678~|" + GBK("张三") + "~|1500.00\n6217000012345679~|" + GBK("李四") + "~|2300.5\n");
    RunValidation(check, ExcelSetting {}, {"6228"});
    check.m_unitNo = "123461789";
    check.m_outPath = outPath;
    const fs::path out(outPath);
    check.m_outDir = out.parent_path().string() + "/";
    check.m_outName = out.filename().string();
    return check;
}

// 24 December 2025, 10:30:07.042: verification code "04207".
inline const LocalClock kCodeClock = ClockAt(2025, 12, 24, 10, 30, 7, 42);

}  // namespace tolvane::test
