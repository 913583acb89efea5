// Opening and reading a 3,000-row payroll workbook (account, name, amount) with the
// .xlsx reader. The workbook is written with libxlsxwriter into a temporary folder.
// Beside it, a sheet part's XML as a write-only export writes it (inline strings,
// names as character references) read by the scanner,
// and the workbook's package opened and its sheet inflated.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PayrollXlsx.h"
#include "workbook/SheetReader.h"
#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/SheetPart.h"
#include "workbook/xlsx/ZipPackage.h"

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
        auto source = tolvane::MakeXlsxReader();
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

std::string InlineStringSheet(int rows)
{
    std::string xml =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int row = 1; row <= rows; ++row) {
        const std::string r = std::to_string(row);
        xml += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" +
            std::to_string(6228480000000000LL + row) + "</t></is></c><c r=\"B" + r +
            "\" t=\"inlineStr\"><is><t>&#24352;&#19977;&#20016;</t></is></c><c r=\"C" + r + "\" t=\"n\"><v>" +
            std::to_string(1000 + row % 4000) + ".5</v></c></row>";
    }
    return xml + "</sheetData></worksheet>";
}

class CountingSink final : public tolvane::SheetCellSink {
public:
    bool OnCell(uint32_t, uint32_t, tolvane::CellValue&) override
    {
        ++cells;
        return true;
    }
    size_t cells = 0;
};

void BM_SheetXml(benchmark::State& state)
{
    static const std::string xml = InlineStringSheet(bench::kPayrollRows);
    const tolvane::SharedStrings strings;
    const tolvane::CellStyles styles;
    const tolvane::SheetContext context {strings, styles};
    for (auto _ : state) {
        CountingSink sink;
        if (tolvane::StreamSheetXml(xml, context, sink, 4 << 20) != tolvane::WorkbookStatus::Ok ||
            sink.cells != 3 * size_t(bench::kPayrollRows)) {
            state.SkipWithError("cannot read the sheet");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

BENCHMARK(BM_SheetXml)->Unit(benchmark::kMillisecond);

// The sheet entry of the 3,000-row package, inflated.
void BM_SheetEntry(benchmark::State& state)
{
    const std::string& path = Workbook().Path();
    uint64_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<tolvane::ZipPackage> package;
        bytes = 0;
        const auto count = [&bytes](std::string_view chunk) {
            bytes += chunk.size();
            return tolvane::WorkbookStatus::Ok;
        };
        if (tolvane::ZipPackage::Open(path, package) != tolvane::WorkbookStatus::Ok ||
            package->Read("xl/worksheets/sheet1.xml", count) != tolvane::WorkbookStatus::Ok) {
            state.SkipWithError("cannot read the package");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SheetEntry)->Unit(benchmark::kMillisecond);

}  // namespace
