// Loading a 3,000-row payroll workbook through the bridge: reading the sheet,
// turning its cells into record lines and validating them, .xlsx and .xls.
// The .xlsx workbook is written with libxlsxwriter; the .xls one is the
// 3,000-row fixture of the .xls reader. Beside the load as the program does
// it (rows checked as the cells stream in), the same sheet read whole into its
// used range first, for 3,000 and 1,000,000 rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PayrollXlsx.h"
#include "payroll/RunValidation.h"
#include "payroll/ValidationSummary.h"
#include "payroll/WorkbookRoute.h"
#include "payroll/workbook/WorkbookLoad.h"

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

const bench::PayrollXlsx& WorkbookOf(int64_t rows)
{
    static const bench::PayrollXlsx small;
    if (rows == kRows)
        return small;
    static const bench::PayrollXlsx large(1'000'000);
    return large;
}

void BM_CheckXlsxStreamed(benchmark::State& state)
{
    const std::string& path = WorkbookOf(state.range(0)).Path();
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::RunValidation(result, tolvane::ExcelSetting {}, {"6228"});
        if (result.m_records.size() != size_t(state.range(0)))
            state.SkipWithError("the workbook did not load");
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckXlsxStreamed)->Arg(kRows)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The reference: the used range read whole, then its rows checked one by one.
void BM_CheckXlsxWholeSheet(benchmark::State& state)
{
    const std::string& path = WorkbookOf(state.range(0)).Path();
    const tolvane::ExcelSetting excel;
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::ResetResults(result);
        result.m_fromExcel = true;
        result.m_sourceEncoding = tolvane::SourceEncoding::Workbook;
        const tolvane::WorkbookTable workbook =
            tolvane::LoadWorkbookTable(path, excel, tolvane::WorkbookReaders::Installed());
        result.m_records.SetSheetColumns(tolvane::PayrollColumns(workbook.table, excel));
        tolvane::WorkbookRoute source(result, {"6228"});
        bool reading = true;
        tolvane::ForEachPayrollRow(workbook.table, excel,
            [&](const tolvane::PayrollRow& row) { reading = reading && source.OnRow(row); });
        tolvane::SummarizeValidation(result);
        if (result.m_records.size() != size_t(state.range(0)))
            state.SkipWithError("the workbook did not load");
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckXlsxWholeSheet)->Arg(kRows)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_LoadXlsWorkbook(benchmark::State& state)
{
    Load(state,
        (std::filesystem::path(__FILE__).parent_path() / "../tests/data/xls/payroll_3000.xls").string());
}
BENCHMARK(BM_LoadXlsWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
