#include <string_view>

#include "payroll/RunValidation.h"
#include "payroll/workbook/ExcelBridge.h"

// A separated text source through loading, every record check and the summary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tolvane::TextList prefixes {"6228", ""};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tolvane::ValidationState state;
    state.m_srcPath = "fuzz.txt";
    tolvane::RunValidation(state, tolvane::ByteInput::InMemory(bytes, state.m_srcPath),
        tolvane::ExcelSetting {}, size % 2 ? prefixes : tolvane::TextList {},
        tolvane::WorkbookReaders::Installed());
    return 0;
}
