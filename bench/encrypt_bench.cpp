// Writing and verifying an encrypted payroll file of the largest size a
// validation lets through: 3000 records.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ledger/Ledger.h"
#include "ledger/PlannedRun.h"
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

// What the ledger adds to one encryption: the source's digest and the
// pairs' hashes, the guard, the written files' digests and the row. A month
// apart each, as a unit encrypts, so the guard reads the runs of its window.
void BM_LedgerGuardAndRecord3000(benchmark::State& state)
{
    TempFolder folder;
    ValidationState check = LargestPayroll(folder.Path().string());
    check.m_srcPath = folder.Write("pay.txt", check.m_recordText);
    LocalClock clock = ReadLocalClock();
    const EncryptOutcome outcome = EncryptPayroll(check, GBK("测试单位"), clock);
    Ledger ledger = Ledger::Open(folder.File("ledger.db"));
    for (auto _ : state) {
        clock.local.tm_mday += 31;
        LedgerRun run = PlannedRun(check, GBK("测试单位"), clock, ledger);
        benchmark::DoNotOptimize(ledger.CheckBeforeEncrypt(run));
        AddWrittenFiles(run, outcome);
        if (!ledger.Record(run).empty())
            state.SkipWithError("the run could not be recorded");
    }
}
BENCHMARK(BM_LedgerGuardAndRecord3000)->Unit(benchmark::kMillisecond);

}  // namespace
