#include "app/SettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tolvane::TextList prefixes;
    tolvane::ReadBankFile(
        tolvane::ByteInput::InMemory({reinterpret_cast<const char*>(data), size}), prefixes);
    return 0;
}
