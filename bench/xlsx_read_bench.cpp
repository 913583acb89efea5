// Opening and reading a 3,000-row payroll workbook (account, name, amount) with the
// .xlsx reader. The workbook is written with libxlsxwriter into a temporary folder.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "payroll/workbook/SheetSource.h"

namespace {

constexpr int kRows = 3000;

class PayrollWorkbook {
public:
    PayrollWorkbook() {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-xlsx-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        m_path = (m_folder / "payroll.xlsx").string();

        lxw_workbook* workbook = workbook_new(m_path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
        for (int row = 0; row < kRows; ++row) {
            const std::string account = std::to_string(6228480000000000LL + row);
            const std::string name = "职工" + std::to_string(row);
            worksheet_write_string(sheet, lxw_row_t(row), 0, account.c_str(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 1, name.c_str(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 2, 1000 + row * 0.25, nullptr);
        }
        if (workbook_close(workbook) != LXW_NO_ERROR) std::abort();
    }
    ~PayrollWorkbook() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

const PayrollWorkbook& Workbook() {
    static const PayrollWorkbook workbook;
    return workbook;
}

void BM_OpenAndReadPayrollSheet(benchmark::State& state) {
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
