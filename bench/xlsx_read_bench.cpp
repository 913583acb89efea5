// Opening and reading a 3,000-row payroll workbook (account, name, amount) with the
// .xlsx reader. The workbook is written with libxlsxwriter into a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PayrollXlsx.h"
#include "payroll/workbook/SheetSource.h"

namespace {

const bench::PayrollXlsx& Workbook()
{
    static const bench::PayrollXlsx workbook;
    return workbook;
}

void BM_OpenAndReadPayrollSheet(benchmark::State& state)
{
    const std::string& path = Workbook().Path();
    std::vector<tolvane::SheetCell> cells;
    for (auto _ : state) {
        auto source = tolvane::MakeXlsxSource();
        if (source->Open(path) != tolvane::WorkbookStatus::Ok ||
            source->ReadSheet(0, cells) != tolvane::WorkbookStatus::Ok) {
            state.SkipWithError("cannot read the workbook");
            return;
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_OpenAndReadPayrollSheet)->Unit(benchmark::kMillisecond);

}  // namespace
