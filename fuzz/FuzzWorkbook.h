#pragma once

#include <vector>

#include "FuzzFile.h"
#include "payroll/RunValidation.h"
#include "payroll/ValidationState.h"
#include "payroll/workbook/SheetSource.h"
#include "text/GbkConvert.h"

// Any bytes as a workbook of one format: open it and read every sheet with
// the reader itself, then, when it opened, load it the way the check screen
// does (bridge, rows to text, every record check) with its first sheet as
// the payroll sheet.
inline void FuzzWorkbook(tolvane::SheetSource& source, const std::string& path, size_t size)
{
    if (source.Open(path) != tolvane::WorkbookStatus::Ok)
        return;
    const std::vector<std::string> names = source.SheetNames();
    std::vector<tolvane::SheetCell> cells;
    for (size_t i = 0; i < names.size(); ++i) {
        cells.clear();
        source.ReadSheet(i, cells);
    }
    if (names.empty())
        return;

    tolvane::ExcelSetting excel;
    excel.m_sheetName = tolvane::Utf8ToGbk(names.front());
    // Columns from the input's length, so the fuzzer reaches narrow and wide picks.
    excel.m_amountCol = 1 + static_cast<int>(size % 5);
    tolvane::ValidationState state;
    state.m_srcPath = path;
    tolvane::RunValidation(state, excel, {"6228"});
}
