#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tolvane::TextCipher cipher = [] {
        tolvane::TextCipher c;
        c.SetKey(tolvane::FixedKeyText());
        return c;
    }();
    tolvane::ReadConfigFile(WriteFuzzInput(data, size, ".dat"), cipher);
    return 0;
}
