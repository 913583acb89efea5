#include <cstdlib>
#include <string>

#include "app/KeyText.h"
#include "app/SettingsFiles.h"

// Any bytes as config.dat, then what was read made into config.dat again and
// read back, as the program does at the end of a run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tolvane::TextCipher cipher = [] {
        tolvane::TextCipher c;
        c.SetKey(tolvane::FixedKeyText());
        return c;
    }();
    const tolvane::UnitSettings read = tolvane::ReadConfigFile(
        tolvane::ByteInput::InMemory({reinterpret_cast<const char*>(data), size}), cipher);
    const tolvane::Result<std::string> rewritten = tolvane::ConfigFileBytes(cipher, read);
    if (!rewritten)
        std::abort();
    tolvane::ReadConfigFile(tolvane::ByteInput::InMemory(*rewritten), cipher);
    return 0;
}
