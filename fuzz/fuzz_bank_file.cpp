#include "app/SettingsFiles.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tolvane::TextList prefixes;
    tolvane::ReadBankFile(WriteFuzzInput(data, size, ".dat"), prefixes);
    return 0;
}
