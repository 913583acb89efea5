#include "FuzzFile.h"
#include "payroll/RunValidation.h"

// A separated text source through loading, every record check and the summary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input(".txt");
    static const tolvane::TextList prefixes {"6228", ""};
    tolvane::ValidationState state;
    state.m_srcPath = input.Write(data, size);
    tolvane::RunValidation(state, tolvane::ExcelSetting {}, size % 2 ? prefixes : tolvane::TextList {});
    return 0;
}
