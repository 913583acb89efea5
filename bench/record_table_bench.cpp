// Filling the check screen's record table for 3,000 records (the most a file
// may hold) and for 1,000,000 (a broken source is still read whole): the model
// taking the results, the first screen of rows drawn by the view, the errors
// filter and the figures of what was read; beside them, as the reference, the
// validation that makes the results.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <xlsxwriter.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include "payroll/ReadFigures.h"
#include "payroll/RecordListing.h"
#include "payroll/RunValidation.h"
#include "ui/encrypt/CheckRecordsModel.h"
#include "ui/encrypt/MarkedTextDelegate.h"

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "record_table_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A payroll of `records` rows, every tenth with a letter O in its account and
// amount, written once and validated once per size.
class Sources {
public:
    Sources()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-table-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
    }
    ~Sources()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A workbook: a text source keeps the results of its first 3,000 records
    // only, a workbook those of every row.
    const std::string& Path(int64_t records)
    {
        auto found = m_paths.find(records);
        if (found != m_paths.end())
            return found->second;
        const std::string path = (m_folder / ("pay" + std::to_string(records) + ".xlsx")).string();
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (int64_t i = 0; i < records; ++i) {
            std::string account = std::to_string(6228480000000000LL + i);
            const bool faulty = i % 10 == 3;
            if (faulty)
                account[3] = 'O';
            const auto row = static_cast<lxw_row_t>(i);
            worksheet_write_string(sheet, row, 0, account.c_str(), nullptr);
            worksheet_write_string(sheet, row, 1, "张三丰", nullptr);
            if (faulty)
                worksheet_write_string(sheet, row, 2, "12O0.50", nullptr);
            else
                worksheet_write_number(sheet, row, 2, 1200.5, nullptr);
        }
        if (workbook_close(workbook) != LXW_NO_ERROR)
            std::abort();
        return m_paths.emplace(records, path).first->second;
    }

    const tolvane::ValidationState& Checked(int64_t records)
    {
        auto found = m_states.find(records);
        if (found != m_states.end())
            return *found->second;
        auto state = std::make_unique<tolvane::ValidationState>();
        state->m_srcPath = Path(records);
        tolvane::RunValidation(*state, tolvane::ExcelSetting {}, {});
        return *m_states.emplace(records, std::move(state)).first->second;
    }

private:
    std::filesystem::path m_folder;
    std::map<int64_t, std::string> m_paths;
    std::map<int64_t, std::unique_ptr<tolvane::ValidationState>> m_states;
};

Sources& TheSources()
{
    static Sources sources;
    return sources;
}

void BM_ValidateSource(benchmark::State& state)
{
    const std::string& path = TheSources().Path(state.range(0));
    for (auto _ : state) {
        tolvane::ValidationState validation;
        validation.m_srcPath = path;
        tolvane::RunValidation(validation, tolvane::ExcelSetting {}, {});
        benchmark::DoNotOptimize(validation.m_records.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The model takes the results and the view draws its first screen of rows.
void BM_FillTable(benchmark::State& state)
{
    Application();
    const tolvane::ValidationState& checked = TheSources().Checked(state.range(0));
    QTableView view;
    view.setItemDelegate(new tolvane::MarkedTextDelegate(&view));
    view.resize(640, 480);
    for (auto _ : state) {
        tolvane::CheckRecordsModel model;
        model.SetState(&checked);
        view.setModel(&model);
        const QPixmap drawn = view.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
        view.setModel(nullptr);
    }
}

void BM_FilterErrors(benchmark::State& state)
{
    const tolvane::ValidationState& checked = TheSources().Checked(state.range(0));
    tolvane::CheckRecordsModel model;
    model.SetState(&checked);
    for (auto _ : state) {
        model.SetFilter(tolvane::RecordFilter::Errors);
        benchmark::DoNotOptimize(model.rowCount());
        model.SetFilter(tolvane::RecordFilter::All);
    }
}

void BM_CountRead(benchmark::State& state)
{
    const tolvane::ValidationState& checked = TheSources().Checked(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tolvane::CountRead(checked.m_records).validCents);
    state.counters["records"] = static_cast<double>(checked.m_records.size());
}

BENCHMARK(BM_ValidateSource)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTable)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterErrors)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountRead)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
