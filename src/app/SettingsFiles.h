#pragma once

#include <string>

#include "crypto/TextCipher.h"
#include "text/Text.h"

namespace tolvane {

struct UnitSettings {
    Text unitNumber;
    Text unitName;
};

// config.dat: the record "%s-|-%s" enciphered. A missing, unreadable or empty
// file gives two empty values; no message.
UnitSettings ReadConfigFile(const std::string& path, const TextCipher& cipher);

// Replaces config.dat atomically; a failure is silent, as the program wants.
// Returns false when the file could not be written, for the tests.
bool WriteConfigFile(const std::string& path, const TextCipher& cipher, const UnitSettings& settings);

// bank.dat: the prefixes of the first line, split at ","; appended to `prefixes`.
void ReadBankFile(const std::string& path, TextList& prefixes);

}  // namespace tolvane
