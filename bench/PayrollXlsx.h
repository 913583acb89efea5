#pragma once

// A payroll workbook (account, name, amount) of 3,000 rows, or as many as
// asked, written with libxlsxwriter into a temporary folder, for the workbook
// benchmarks.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <xlsxwriter.h>

namespace bench {

inline constexpr int kPayrollRows = 3000;

class PayrollXlsx {
public:
    explicit PayrollXlsx(int rows = kPayrollRows)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
        m_path = (m_folder / "payroll.xlsx").string();

        lxw_workbook* workbook = workbook_new(m_path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
        for (int row = 0; row < rows; ++row) {
            const std::string account = std::to_string(6228480000000000LL + row);
            const std::string name = "职工" + std::to_string(row);
            worksheet_write_string(sheet, lxw_row_t(row), 0, account.c_str(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 1, name.c_str(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 2, 1000 + row * 0.25, nullptr);
        }
        if (workbook_close(workbook) != LXW_NO_ERROR)
            std::abort();
    }
    ~PayrollXlsx()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

}  // namespace bench
