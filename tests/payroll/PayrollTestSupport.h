#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "payroll/RunValidation.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane::test {

// Validates the GBK text `bytes` as a text source named `name`, in the
// encoding `readAs` when one is given.
inline ValidationState ValidateText(std::string_view bytes, const TextList& prefixes = {},
    std::string_view name = "pay.txt", std::optional<SourceEncoding> readAs = std::nullopt)
{
    TempFolder dir;
    ValidationState state;
    state.m_readAs = readAs;
    state.m_srcPath = dir.Write(name, bytes);
    RunValidation(state, ExcelSetting {}, prefixes);
    return state;
}

// A small payroll with a record of each kind: record 2 has a letter O among
// the digits of its account and amount; 1 and 3 share an account; 4 breaks
// the name and range rules.
inline ValidationState MixedPayroll()
{
    return ValidateText(Utf8ToGbk("6228480012345678~|张三~|1500\n"
                                  "62883200003112O7~|李四~|12O0\n"
                                  "6228480012345678~|王五~|100\n"
                                  "6228480012345679~|a~|50000.01\n"));
}

// Readable failure output: GBK shown as UTF-8.
inline std::string Shown(std::string_view gbk)
{
    return GbkToUtf8(gbk);
}

}  // namespace tolvane::test
