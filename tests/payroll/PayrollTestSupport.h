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

// Readable failure output: GBK shown as UTF-8.
inline std::string Shown(std::string_view gbk)
{
    return GbkToUtf8(gbk);
}

}  // namespace tolvane::test
