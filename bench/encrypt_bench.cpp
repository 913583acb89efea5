// Writing and verifying an encrypted payroll file of the largest size a
// validation lets through: 3000 records.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "output/EncryptPayroll.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"
#include "verify/VerifyEncryptedFile.h"

namespace {

using namespace tolvane;
using test::TempFolder;

ValidationState LargestPayroll(const std::string& dir)
{
    std::vector<test::Record> records;
    for (int i = 0; i < 3000; ++i)
        records.push_back({"62220202" + std::to_string(10000000 + i), GBK("张三丰"),
            std::to_string(1000 + i) + ".50", (1000 + i) * 100 + 50});
    return test::PassedPayroll(records, "110060001", dir, "pay.DAT");
}

void BM_EncryptPayroll3000(benchmark::State& state)
{
    TempFolder folder;
    const ValidationState check = LargestPayroll(folder.Path().string());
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
    TempFolder folder;
    const EncryptOutcome outcome =
        EncryptPayroll(LargestPayroll(folder.Path().string()), GBK("测试单位"), ReadLocalClock());
    for (auto _ : state) {
        const bool verified = VerifyEncryptedFile(outcome.datPath, "110060001", outcome.code);
        if (!verified)
            state.SkipWithError("the file did not verify");
        benchmark::DoNotOptimize(verified);
    }
}
BENCHMARK(BM_VerifyEncryptedFile3000)->Unit(benchmark::kMillisecond);

}  // namespace
