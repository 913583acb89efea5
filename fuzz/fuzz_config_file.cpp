#include <cstdlib>

#include "FuzzFile.h"
#include "app/KeyText.h"
#include "app/SettingsFiles.h"

// Any bytes as config.dat, then what was read written back and read again,
// as the program does at the end of a run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input(".dat");
    static const FuzzInputFile rewritten(".rewritten.dat");
    static const tolvane::TextCipher cipher = [] {
        tolvane::TextCipher c;
        c.SetKey(tolvane::FixedKeyText());
        return c;
    }();
    const tolvane::UnitSettings read = tolvane::ReadConfigFile(input.Write(data, size), cipher);
    if (!tolvane::WriteConfigFile(rewritten.Path(), cipher, read))
        std::abort();
    tolvane::ReadConfigFile(rewritten.Path(), cipher);
    return 0;
}
