#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "payroll/RunValidation.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane::test {

// Validates the GBK text `bytes` as a text source named `name`.
inline ValidationState ValidateText(
    std::string_view bytes, const TextList& prefixes = {}, std::string_view name = "pay.txt")
{
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write(name, bytes);
    RunValidation(state, ExcelSetting {}, prefixes);
    return state;
}

// Readable failure output: GBK shown as UTF-8.
inline std::string Shown(std::string_view gbk)
{
    return GbkToUtf8(gbk);
}

}  // namespace tolvane::test
