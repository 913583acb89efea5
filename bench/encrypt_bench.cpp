// Writing and verifying an encrypted payroll file of the largest size a
// validation lets through: 3000 records.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "output/EncryptPayroll.h"
#include "text/GbkLiteral.h"
#include "verify/VerifyEncryptedFile.h"

namespace {

using namespace tolvane;

constexpr int kRecords = 3000;

struct Scratch {
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

ValidationState LargestPayroll(const std::string& dir)
{
    ValidationState check;
    for (int i = 0; i < kRecords; ++i) {
        const std::string account = "62220202" + std::to_string(10000000 + i);
        check.m_recordText += account + "~|" + GBK("张三丰") + "~|" + std::to_string(1000 + i) + ".50\r\n";
        check.m_totalCents += (1000 + i) * 100 + 50;
    }
    check.m_recordCount = kRecords;
    check.m_otherBankCount = kRecords;
    check.m_passed = 1;
    check.m_valid = 1;
    check.m_totalText = std::to_string(check.m_totalCents / 100) + "." + std::to_string(check.m_totalCents % 100);
    check.m_unitNo = "110060001";
    check.m_outDir = dir + "/";
    check.m_outName = "pay.DAT";
    check.m_outPath = check.m_outDir + check.m_outName;
    return check;
}

void BM_EncryptPayroll3000(benchmark::State& state)
{
    Scratch scratch;
    const ValidationState check = LargestPayroll(scratch.path);
    const LocalClock clock = ReadLocalClock();
    for (auto _ : state) {
        EncryptOutcome outcome = EncryptPayroll(check, GBK("测试单位"), clock);
        if (!outcome.written)
            state.SkipWithError("the file could not be written");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_EncryptPayroll3000)->Unit(benchmark::kMillisecond);

void BM_VerifyEncryptedFile3000(benchmark::State& state)
{
    Scratch scratch;
    const EncryptOutcome outcome = EncryptPayroll(LargestPayroll(scratch.path), GBK("测试单位"), ReadLocalClock());
    for (auto _ : state) {
        const bool verified = VerifyEncryptedFile(outcome.datPath, "110060001", outcome.code);
        if (!verified)
            state.SkipWithError("the file did not verify");
        benchmark::DoNotOptimize(verified);
    }
}
BENCHMARK(BM_VerifyEncryptedFile3000)->Unit(benchmark::kMillisecond);

}  // namespace
