#pragma once

#include <optional>
#include <string>

namespace tolvane {

inline constexpr int kLedgerKeyBytes = 32;

// The key of the ledger's pair hashes, in a file of its own beside the
// ledger, so that a copied ledger alone reveals nothing.
struct LedgerKey {
    std::string bytes;     // kLedgerKeyBytes random bytes
    std::string id;        // 8 bytes that name the key in the ledger, without giving it away
    bool created = false;  // made by this opening: hashes made before it cannot be compared
};

// "ledger.key" beside "ledger.db": the ledger's name with ".key" for its extension.
std::string LedgerKeyPathFor(const std::string& ledgerPath);

// Reads the key at `path`, or makes one there (owner-only, written whole or
// not at all) when the file is missing or does not hold a key. Empty when
// neither is possible; `mayCreate` false only reads.
std::optional<LedgerKey> LoadLedgerKey(const std::string& path, bool mayCreate);

}  // namespace tolvane
