// Reading an encrypted payroll file back and comparing two payrolls, at the
// largest size a validation lets through (3000 records), beside the plain
// verification of one such file for reference.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/ShownPayroll.h"
#include "file/FileIo.h"
#include "output/EncryptPayroll.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"
#include "verify/VerifyEncryptedFile.h"
#include "verify/compare/PayrollComparison.h"
#include "verify/compare/RunRecords.h"

namespace {

using namespace tolvane;

constexpr int kRecords = 3000;

// This month, or last month with every 30th salary paid to another account,
// every 20th name spelt otherwise and every 10th amount half as high.
std::vector<test::Record> Payroll(bool lastMonth)
{
    std::vector<test::Record> records;
    for (int i = 0; i < kRecords; ++i) {
        int64_t cents = (1000 + i) * 100 + 50;
        if (lastMonth && i % 10 == 0)
            cents /= 2;
        const Text name = (lastMonth && i % 20 == 0 ? GBK("李") : GBK("张")) + std::to_string(i);
        const int account = (lastMonth && i % 30 == 0 ? 20000000 : 10000000) + i;
        records.push_back({"62220202" + std::to_string(account), name, test::YuanText(cents), cents});
    }
    return records;
}

struct Files {
    test::TempFolder folder;
    std::string last;
    std::string current;
    Text lastCode;
    Text currentCode;
    std::string source;  // this month as a source

    Files()
    {
        const std::string dir = folder.Path().string();
        const EncryptOutcome before = EncryptPayroll(
            test::PassedPayroll(Payroll(true), "110060001", dir, "last.DAT"), "", ReadLocalClock());
        const ValidationState now = test::PassedPayroll(Payroll(false), "110060001", dir, "this.DAT");
        const EncryptOutcome after = EncryptPayroll(now, "", ReadLocalClock());
        last = before.datPath;
        lastCode = before.code;
        current = after.datPath;
        currentCode = after.code;
        source = folder.Write("this-source.txt", now.m_recordText);
    }
};

void BM_VerifyEncryptedFile3000(benchmark::State& state)
{
    const Files files;
    for (auto _ : state) {
        const bool verified = VerifyEncryptedFile(files.current, "110060001", files.currentCode);
        if (!verified)
            state.SkipWithError("the file did not verify");
        benchmark::DoNotOptimize(verified);
    }
}
BENCHMARK(BM_VerifyEncryptedFile3000)->Unit(benchmark::kMillisecond);

void BM_ShowEncryptedFile3000(benchmark::State& state)
{
    const Files files;
    for (auto _ : state) {
        auto payroll = ReadEncryptedFile(files.current, "110060001", files.currentCode);
        if (!payroll || payroll->records.size() != kRecords)
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(payroll);
    }
}
BENCHMARK(BM_ShowEncryptedFile3000)->Unit(benchmark::kMillisecond);

// The JSON that "show --json" prints, written while the file is read.
void BM_ShowEncryptedFileJson3000(benchmark::State& state)
{
    const Files files;
    for (auto _ : state) {
        auto json = cli::ReadShownPayrollJson(files.current, "110060001", files.currentCode);
        if (!json)
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_ShowEncryptedFileJson3000)->Unit(benchmark::kMillisecond);

// Last month's encrypted file read, compared with this month's run and
// reported, as "compare" does; `expected` checks the findings.
template <typename Expected>
void CompareWithLastMonth(benchmark::State& state, const Files& files, const std::string& current,
    const Text& currentCode, Expected expected)
{
    const Text currentUnit = currentCode.empty() ? Text() : Text("110060001");
    for (auto _ : state) {
        const RunReading last = ReadRunRecords(files.last, "110060001", files.lastCode, ExcelSetting {});
        const RunReading now = ReadRunRecords(current, currentUnit, currentCode, ExcelSetting {});
        const PayrollComparison comparison = ComparePayrolls(last.records, now.records);
        if (!expected(comparison))
            state.SkipWithError("unexpected findings");
        Text report = ComparisonReportText(comparison);
        benchmark::DoNotOptimize(report);
    }
}

// Against this month's encrypted file.
void BM_CompareEncryptedFiles3000(benchmark::State& state)
{
    const Files files;
    CompareWithLastMonth(state, files, files.current, files.currentCode, [](const PayrollComparison& c) {
        // A moved salary whose name was also respelt is no diversion: its name is new.
        return c.diverted.size() == kRecords / 30 - kRecords / 60;
    });
}
BENCHMARK(BM_CompareEncryptedFiles3000)->Unit(benchmark::kMillisecond);

// Against this month's source, read through the validation.
void BM_CompareEncryptedFileWithSource3000(benchmark::State& state)
{
    const Files files;
    CompareWithLastMonth(state, files, files.source, "", [](const PayrollComparison& c) {
        // Amounts of the moved salaries belong to new accounts.
        return c.amountChanged.size() == kRecords / 10 - kRecords / 30;
    });
}
BENCHMARK(BM_CompareEncryptedFileWithSource3000)->Unit(benchmark::kMillisecond);

// The comparison alone, records already in memory.
void BM_ComparePayrolls3000(benchmark::State& state)
{
    const Files files;
    const RunReading last = ReadRunRecords(files.last, "110060001", files.lastCode, ExcelSetting {});
    const RunReading now = ReadRunRecords(files.current, "110060001", files.currentCode, ExcelSetting {});
    for (auto _ : state) {
        PayrollComparison comparison = ComparePayrolls(last.records, now.records);
        benchmark::DoNotOptimize(comparison);
    }
}
BENCHMARK(BM_ComparePayrolls3000)->Unit(benchmark::kMillisecond);

}  // namespace
