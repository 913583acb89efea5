// Validating a separated text source of 3,000 records (the most a file may
// hold) and of 1,000,000 (every line is still checked past the limit), in
// GBK and, converted line by line before the checks, in UTF-8.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "payroll/RunValidation.h"
#include "payroll/SeparatedLines.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace {

class SourceFiles {
public:
    SourceFiles()
    {
        std::string folder =
            (std::filesystem::temp_directory_path() / "tolvane-validation-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
    }
    ~SourceFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A file of `records` valid lines with distinct accounts, written once.
    const std::string& Path(int64_t records, bool utf8)
    {
        const int64_t key = utf8 ? -records : records;
        auto found = m_paths.find(key);
        if (found != m_paths.end())
            return found->second;
        const std::string path =
            (m_folder / ("pay" + std::to_string(records) + (utf8 ? "-utf8" : "") + ".txt")).string();
        std::string text;
        text.reserve(static_cast<size_t>(records) * 40);
        const tolvane::Text& name = GBK("张三丰");
        for (int64_t i = 0; i < records; ++i) {
            text += std::to_string(6228480000000000LL + i);
            text += "~|";
            text += name;
            text += "~|";
            text += std::to_string(1000 + i % 4000);
            text += ".50\r\n";
        }
        if (utf8)
            text = tolvane::GbkToUtf8(text);
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return m_paths[key] = path;
    }

private:
    std::filesystem::path m_folder;
    std::map<int64_t, std::string> m_paths;
};

SourceFiles& Files()
{
    static SourceFiles files;
    return files;
}

void ValidateTextSource(benchmark::State& state, bool utf8)
{
    const std::string& path = Files().Path(state.range(0), utf8);
    const tolvane::TextList prefixes {"6228", "9559"};
    for (auto _ : state) {
        tolvane::ValidationState result;
        result.m_srcPath = path;
        tolvane::RunValidation(result, tolvane::ExcelSetting {}, prefixes);
        benchmark::DoNotOptimize(result.m_totalCents);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ValidateTextSource(benchmark::State& state)
{
    ValidateTextSource(state, false);
}
BENCHMARK(BM_ValidateTextSource)->Arg(3000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ValidateUtf8TextSource(benchmark::State& state)
{
    ValidateTextSource(state, true);
}
BENCHMARK(BM_ValidateUtf8TextSource)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reference: what `wc -l` does with the same file, large reads and a
// count of the line breaks in them.
void BM_CountLinesOfTextSource(benchmark::State& state)
{
    const std::string& path = Files().Path(state.range(0), false);
    std::vector<char> buffer(size_t(1) << 17);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            std::abort();
        int64_t lines = 0;
        for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
            const char* at = buffer.data();
            const char* end = at + got;
            while ((at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at))))) {
                ++lines;
                ++at;
            }
        }
        std::fclose(file);
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CountLinesOfTextSource)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
