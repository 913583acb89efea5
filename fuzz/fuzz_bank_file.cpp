#include "FuzzFile.h"
#include "app/SettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input(".dat");
    tolvane::TextList prefixes;
    tolvane::ReadBankFile(input.Write(data, size), prefixes);
    return 0;
}
