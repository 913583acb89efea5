// Opening a 3,000-row payroll workbook (.xls) and reading its sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "payroll/workbook/SheetSource.h"

namespace {

const std::string kWorkbook =
    (std::filesystem::path(__FILE__).parent_path() / "../tests/data/xls/payroll_3000.xls")
        .lexically_normal()
        .string();

void BM_ReadXls3000Rows(benchmark::State& state)
{
    std::vector<tolvane::SheetCell> cells;
    for (auto _ : state) {
        auto source = tolvane::MakeXlsSource();
        if (source->Open(kWorkbook) != tolvane::WorkbookStatus::Ok ||
            source->ReadSheet(0, cells) != tolvane::WorkbookStatus::Ok || cells.size() != 9000) {
            state.SkipWithError("cannot read the benchmark workbook");
            return;
        }
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_ReadXls3000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
