// The time from pressing "执行加密" to the code in a fresh program, whose
// first cipher call loads the crypto library, over a checked source of
// 3,000 records (the most a file may hold). Each iteration is a process of
// its own, started with --press; the process times its press and prints it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QApplication>

#include "output/LocalClock.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"

namespace {

using namespace tolvane;

constexpr int kRecords = 3000;
// The clerk reads the screen before pressing.
constexpr auto kReadingTime = std::chrono::milliseconds(500);

std::string g_program;  // this executable, for the processes it starts

// The press in this process: prints its nanoseconds, or nothing when the
// file was not written.
int PressOnce(int argc, char** argv, const std::string& folder, int round)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.clock = ReadLocalClock();
    ApplicationValues().g_unitName = GBK("测试单位");
    ApplicationValues().g_workDir = folder;
    ApplicationValues().g_ownBankPrefixes = {"628831"};

    CTolvaneCheck check;
    ValidationState& state = check.State();
    state.m_unitNo = "110060001";
    state.m_srcPath = folder + "/pay.txt";
    state.m_outDir = folder + "/";
    state.m_outName = "I00001100ZIRA" + std::to_string(round) + ".DAT";
    state.m_outPath = state.m_outDir + state.m_outName;
    if (!check.LoadWithProgress(nullptr) || !state.m_passed)
        return 1;
    check.show();
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(kReadingTime);
    QCoreApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    check.OnEncrypt();
    const auto took = std::chrono::steady_clock::now() - start;
    if (platform.messages.empty() || platform.messages.back().text.find(GBK("验证码为：")) == Text::npos)
        return 1;
    std::printf(
        "%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}

class SourceFolder {
public:
    SourceFolder()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-press-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
        std::ofstream source(m_folder / "pay.txt", std::ios::binary);
        for (int i = 0; i < kRecords; ++i)
            source << (6288310000000000000LL + i) << "~|" << GBK("张三丰") << "~|" << (1000 + i % 4000)
                   << ".50\r\n";
    }
    ~SourceFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
};

void BM_PressToCode(benchmark::State& state)
{
    const SourceFolder folder;
    int round = 0;
    for (auto _ : state) {
        const std::string command =
            "'" + g_program + "' --press '" + folder.Path() + "' " + std::to_string(round++) + " 2>/dev/null";
        FILE* child = popen(command.c_str(), "r");
        long long nanoseconds = -1;
        if (!child || std::fscanf(child, "%lld", &nanoseconds) != 1)
            nanoseconds = -1;
        if (child && pclose(child) != 0)
            nanoseconds = -1;
        if (nanoseconds < 0) {
            state.SkipWithError("the press wrote no file");
            break;
        }
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    }
}
BENCHMARK(BM_PressToCode)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--press") == 0)
        return PressOnce(argc, argv, argv[2], std::atoi(argv[3]));
    g_program = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
