#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace tolvane {

class KeyedHash;

// A payroll's (account, amount) pairs as short keyed hashes, so that two
// payrolls can be compared without the ledger holding an account or an
// amount: without the key a hash tells nothing.
struct PairHashes {
    std::string keyId;             // which key made them (LedgerKeyId); empty: none were made
    std::vector<uint64_t> hashes;  // sorted, each pair once
};

// The pairs of a record text ("account~|name~|amount\r\n" per record), the
// amount taken in fen so that "20" and "20.00" are one amount.
PairHashes HashPairs(const Text& recordText, KeyedHash& hash, const std::string& keyId);

// How many hashes the two sorted sets share.
size_t SharedPairs(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

// The stored form: 8 bytes per hash, big-endian, in order. Reading takes
// whole hashes only and sorts them again, whatever a damaged file holds.
std::string PairHashBytes(const std::vector<uint64_t>& hashes);
std::vector<uint64_t> PairHashesFromBytes(std::string_view bytes);

}  // namespace tolvane
