#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// What one piece of work cost: how far it raised the peak resident memory,
// how long it took, and whether it ended the way it should.
struct WorkCost {
    int64_t peakGrowthBytes = 0;
    double seconds = 0;
    bool expected = false;
};

// Runs `work` in a child process, so that its memory figure is its own and a
// runaway allocation cannot take the test runner with it. Nullopt when the
// child died. Windows has no fork and cannot reset a process's peak: there
// the work runs in this process and only its time is measured.
inline std::optional<WorkCost> CostInChild(const std::function<bool()>& work)
{
#ifdef _WIN32
    const auto start = std::chrono::steady_clock::now();
    WorkCost cost;
    cost.expected = work();
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return cost;
#else
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Freed memory the parent's heap still holds would be reused unseen, and a
        // forked child starts with its parent's peak ("5" sets it to what it holds now).
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        WorkCost cost;
        cost.expected = work();
        cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        cost.peakGrowthBytes = (int64_t(after.ru_maxrss) - int64_t(before.ru_maxrss)) * 1024;
        const bool sent = ::write(channel[1], &cost, sizeof cost) == ssize_t(sizeof cost);
        ::_exit(sent ? 0 : 4);  // no exit handlers: the parent owns the folders
    }
    ::close(channel[1]);
    WorkCost cost;
    const bool got = ::read(channel[0], &cost, sizeof cost) == ssize_t(sizeof cost);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return cost;
#endif
}

// Memory figures mean nothing under AddressSanitizer, which keeps freed blocks
// in quarantine and shadows every byte; Windows gives none (see above).
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
inline constexpr bool kMemoryFiguresHold = false;
#else
inline constexpr bool kMemoryFiguresHold = true;
#endif

// Time bounds guard against a hang or a quadratic walk. AddressSanitizer
// makes every load and store several times dearer, so its runs get more room.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kTimeBoundScale = 4;
#else
inline constexpr double kTimeBoundScale = 1;
#endif

}  // namespace tolvane::test
