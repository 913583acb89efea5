// Opening a 3,000-row payroll workbook (.xls) and reading its sheet; and a
// 65,000-row one (nearly the most rows the format holds) read alone beside
// its whole check as the program runs it, so the reader's share shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PayrollXls.h"
#include "file/FileIo.h"
#include "payroll/RunValidation.h"
#include "payroll/workbook/CExcelBridge.h"
#include "workbook/SheetReader.h"
#include "workbook/WorkbookKind.h"
#include "workbook/compound/CompoundStreams.h"

namespace {

const std::string kWorkbook = TOLVANE_TEST_DATA "/xls/payroll_3000.xls";

constexpr int kLargeRows = 65'000;

const bench::PayrollXls& LargeWorkbook()
{
    static const bench::PayrollXls workbook(kLargeRows);
    return workbook;
}

void BM_ReadXls3000Rows(benchmark::State& state)
{
    std::vector<tolvane::SheetCell> cells;
    for (auto _ : state) {
        auto source = tolvane::MakeXlsReader();
        if (source->Open(kWorkbook) != tolvane::WorkbookStatus::Ok ||
            source->ReadSheet(0, cells) != tolvane::WorkbookStatus::Ok || cells.size() != 9000) {
            state.SkipWithError("cannot read the benchmark workbook");
            return;
        }
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_ReadXls3000Rows)->Unit(benchmark::kMillisecond);

class CellCount final : public tolvane::SheetCellSink {
public:
    bool OnCell(uint32_t, uint32_t, tolvane::CellValue& value) override
    {
        benchmark::DoNotOptimize(value.text.data());
        ++cells;
        return true;
    }
    size_t cells = 0;
};

// The reader alone: the container opened, the globals read, the cells streamed.
void BM_StreamXls65000Rows(benchmark::State& state)
{
    const std::string& path = LargeWorkbook().Path();
    for (auto _ : state) {
        auto source = tolvane::MakeXlsReader();
        CellCount count;
        if (source->Open(path) != tolvane::WorkbookStatus::Ok ||
            source->StreamSheet(0, count) != tolvane::WorkbookStatus::Ok ||
            count.cells != 3 * (kLargeRows + 1)) {
            state.SkipWithError("cannot read the benchmark workbook");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLargeRows);
}
BENCHMARK(BM_StreamXls65000Rows)->Unit(benchmark::kMillisecond);

// Everything before the first cell of the 65,000-row book: the file told
// apart from an encrypted package, the workbook stream copied out of its
// container, the globals and their shared strings read. Its reference is a
// plain read of the whole file into memory.
void BM_OpenXls65000Rows(benchmark::State& state)
{
    const std::string& path = LargeWorkbook().Path();
    for (auto _ : state) {
        auto source = tolvane::MakeXlsReader();
        if (tolvane::DetectWorkbookKind(path, "xls") != tolvane::WorkbookKind::Xls ||
            source->Open(path) != tolvane::WorkbookStatus::Ok) {
            state.SkipWithError("cannot open the benchmark workbook");
            return;
        }
        benchmark::DoNotOptimize(source.get());
    }
}
BENCHMARK(BM_OpenXls65000Rows)->Unit(benchmark::kMillisecond);

void BM_ReadXlsFile65000Rows(benchmark::State& state)
{
    const std::string& path = LargeWorkbook().Path();
    for (auto _ : state) {
        tolvane::Result<std::string> bytes = tolvane::ReadFileBytes(path);
        if (!bytes) {
            state.SkipWithError("cannot read the benchmark workbook");
            return;
        }
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(BM_ReadXlsFile65000Rows)->Unit(benchmark::kMillisecond);

// The whole check, as `tolvane-cli check` runs it.
void BM_CheckXls65000Rows(benchmark::State& state)
{
    const std::string& path = LargeWorkbook().Path();
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::RunValidation(result, tolvane::ExcelSetting {}, {"6228"});
        if (result.m_records.CheckedCount() != uint64_t(kLargeRows) + 1)
            state.SkipWithError("the workbook did not load");
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * kLargeRows);
}
BENCHMARK(BM_CheckXls65000Rows)->Unit(benchmark::kMillisecond);

// The workbook stream copied out of the 65,000-row file's container.
void BM_CopyXlsStream65000Rows(benchmark::State& state)
{
    const std::string& path = LargeWorkbook().Path();
    size_t bytes = 0;
    for (auto _ : state) {
        tolvane::ReadBuffer stream;  // fresh memory, as in a check
        std::unique_ptr<tolvane::CompoundStreams> file;
        if (tolvane::CompoundStreams::Open(path, file) != tolvane::WorkbookStatus::Ok ||
            file->Read("Workbook", stream, tolvane::kMaxWorkbookStreamBytes) != tolvane::WorkbookStatus::Ok) {
            state.SkipWithError("cannot read the benchmark workbook");
            return;
        }
        benchmark::DoNotOptimize(stream.data());
        bytes = stream.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_CopyXlsStream65000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
