#include "app/KeyText.h"

#include <cstdlib>

namespace tolvane {

std::string KeyTextFor(const char* environmentValue)
{
    if (environmentValue && *environmentValue)
        return environmentValue;
    return "mornglade";
}

const std::string& FixedKeyText()
{
    // Read once, so every file of a run uses the same key text.
    static const std::string keyText = KeyTextFor(std::getenv("TOLVANE_KEY_TEXT"));
    return keyText;
}

}  // namespace tolvane
