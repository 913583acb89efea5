#pragma once

// A payroll workbook (account, name, amount) in the .xls format, as many rows
// as asked below a header row, written into a temporary folder for the .xls
// benchmarks. Laid out the way common writers lay it out: every account a
// shared string of its own, one name shared by all rows, amounts as NUMBER
// records, the shared-string table split into CONTINUE records. The records
// come from the tests' builders.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/workbook/xls/XlsTestFiles.h"

namespace bench {

class PayrollXls {
public:
    explicit PayrollXls(int rows)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
        m_path = (m_folder / "payroll.xls").string();
        tolvane::test::WriteCompoundFile(m_path, "Workbook", WorkbookStream(static_cast<uint16_t>(rows)));
    }
    ~PayrollXls()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    PayrollXls(const PayrollXls&) = delete;
    PayrollXls& operator=(const PayrollXls&) = delete;

    const std::string& Path() const { return m_path; }

private:
    static tolvane::test::Bytes WorkbookStream(uint16_t rows)
    {
        using namespace tolvane::test;
        std::vector<Bytes> strings;
        for (const char* text : {"account", "name", "amount", "zhang"})
            strings.push_back(SharedString(text));
        for (uint16_t row = 1; row <= rows; ++row)
            strings.push_back(SharedString(std::to_string(6228480000000000LL + row)));
        constexpr uint32_t kName = 3;  // the index of "zhang"

        std::vector<Rec> cells {Dimensions(uint32_t {rows} + 1, 3)};
        cells.reserve(3 * size_t {rows} + 4);
        for (uint16_t col = 0; col < 3; ++col)
            cells.push_back(LabelSst(0, col, col));
        for (uint16_t row = 1; row <= rows; ++row) {
            cells.push_back(LabelSst(row, 0, kName + row));
            cells.push_back(LabelSst(row, 1, kName));
            cells.push_back(Number(row, 2, 1000 + row % 4000 + 0.5));
        }
        const auto references = static_cast<uint32_t>(strings.size());
        return tolvane::test::WorkbookStream(
            SharedStringTable(references, strings), {{SheetName8("Sheet1"), cells}});
    }

    std::filesystem::path m_folder;
    std::string m_path;
};

}  // namespace bench
