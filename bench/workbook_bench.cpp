// Loading a 3,000-row payroll workbook through the bridge: reading the sheet,
// turning its cells into record lines and validating them, .xlsx and .xls.
// The .xlsx workbook is written with libxlsxwriter; the .xls one is the
// 3,000-row fixture of the .xls reader.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PayrollXlsx.h"
#include "payroll/RunValidation.h"

namespace {

constexpr int kRows = bench::kPayrollRows;

void Load(benchmark::State& state, const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path).c_str());
        return;
    }
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::RunValidation(result, tolvane::ExcelSetting {}, {"6228"});
        if (result.m_recordText.empty())
            state.SkipWithError("the workbook did not load");
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LoadXlsxWorkbook(benchmark::State& state)
{
    static const bench::PayrollXlsx workbook;
    Load(state, workbook.Path());
}
BENCHMARK(BM_LoadXlsxWorkbook)->Unit(benchmark::kMillisecond);

void BM_LoadXlsWorkbook(benchmark::State& state)
{
    Load(state,
        (std::filesystem::path(__FILE__).parent_path() / "../tests/data/xls/payroll_3000.xls").string());
}
BENCHMARK(BM_LoadXlsWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
