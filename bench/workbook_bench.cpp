// Loading a 3,000-row payroll workbook through the bridge: reading the sheet,
// turning its cells into record lines and validating them, .xlsx and .xls.
// The .xlsx workbook is written with libxlsxwriter; the .xls one is the
// 3,000-row fixture of the .xls reader.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "payroll/RunValidation.h"

namespace {

constexpr int kRows = 3000;

class XlsxWorkbook {
public:
    XlsxWorkbook()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-workbook-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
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
        if (workbook_close(workbook) != LXW_NO_ERROR)
            std::abort();
    }
    ~XlsxWorkbook()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

void Load(benchmark::State& state, const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path).c_str());
        return;
    }
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::RunValidation(result, tolvane::ExcelSetting{}, {"6228"});
        if (result.m_recordText.empty())
            state.SkipWithError("the workbook did not load");
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LoadXlsxWorkbook(benchmark::State& state)
{
    static const XlsxWorkbook workbook;
    Load(state, workbook.Path());
}
BENCHMARK(BM_LoadXlsxWorkbook)->Unit(benchmark::kMillisecond);

void BM_LoadXlsWorkbook(benchmark::State& state)
{
    Load(state, (std::filesystem::path(__FILE__).parent_path() / "../tests/data/xls/payroll_3000.xls").string());
}
BENCHMARK(BM_LoadXlsWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
