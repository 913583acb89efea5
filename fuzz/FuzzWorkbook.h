#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "file/FileIo.h"
#include "payroll/RunValidation.h"
#include "payroll/ValidationState.h"
#include "payroll/workbook/CExcelBridge.h"
#include "text/GbkConvert.h"
#include "workbook/SheetReader.h"

// Any bytes as a workbook of one format (`name` gives its extension): open it
// and read every sheet with the reader itself, then, when it opened, load it
// the way the check screen does (bridge, rows to text, every record check)
// with its first sheet as the payroll sheet. Nothing touches the disk.
inline void FuzzWorkbook(tolvane::SheetReader& source, std::string_view bytes, const std::string& name)
{
    const tolvane::ByteInput input = tolvane::ByteInput::InMemory(bytes, name);
    if (source.Open(input) != tolvane::WorkbookStatus::Ok)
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
    excel.m_amountCol = 1 + static_cast<int>(bytes.size() % 5);
    tolvane::ValidationState state;
    state.m_srcPath = name;
    tolvane::RunValidation(state, input, excel, {"6228"}, tolvane::WorkbookReaders::Installed());
}

inline std::string_view FuzzBytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
