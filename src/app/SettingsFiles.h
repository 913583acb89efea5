#pragma once

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "crypto/TextCipher.h"
#include "file/FileIo.h"
#include "text/Text.h"

namespace tolvane {

struct UnitSettings {
    Text unitNumber;
    Text unitName;
};

// config.dat: the record "%s-|-%s" enciphered. A missing, unreadable or empty
// file gives two empty values; no message.
UnitSettings ReadConfigFile(const ByteInput& config, const TextCipher& cipher);

// What config.dat holds for `settings`.
[[nodiscard]] Result<std::string> ConfigFileBytes(const TextCipher& cipher, const UnitSettings& settings);

// Replaces config.dat atomically. The program says nothing when this fails;
// the result tells the tests and the command-line tool why.
[[nodiscard]] Result<void> WriteConfigFile(
    const std::string& path, const TextCipher& cipher, const UnitSettings& settings);

// bank.dat: the prefixes of the first line, split at ","; appended to `prefixes`.
// Only the first line is read, whatever follows it. A real one holds a few
// hundred bytes; a first line beyond kMaxBankLineBytes cannot be a prefix list
// and gives no prefixes, and the front end says so.
inline constexpr uint64_t kMaxBankLineBytes = 1u << 20;
enum class BankFileRead {
    Done,      // read, or unreadable or empty: no message
    NotFound,  // it cannot be opened: no prefixes, every card counts as another bank's
    TooLarge,  // its first line is too long: no prefixes
};
BankFileRead ReadBankFile(const ByteInput& bank, TextList& prefixes);
// What the front ends say of a refused bank.dat: the program goes on
// without its prefixes, the command-line tool stops (exit status 2).
Text BankFileIgnoredText();
Text BankFileRefusedText();
// What the check screen says while bank.dat could not be opened at start-up.
Text BankFileMissingText();

}  // namespace tolvane
