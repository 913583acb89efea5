#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::test {

// The two streams of an encrypted package.
struct EncryptedStreams {
    std::string info;     // EncryptionInfo
    std::string package;  // EncryptedPackage
};

// A zip package encrypted as the spreadsheet does with `password`, built with
// OpenSSL directly so that the reader is checked against the library. Agile
// encryption: SHA-512 and AES-256, the password stretched over `spinCount`
// rounds. Standard encryption: SHA-1, AES-128, 50,000 rounds.
EncryptedStreams EncryptAgile(const std::string& zip, std::string_view password, uint32_t spinCount);
EncryptedStreams EncryptStandard(const std::string& zip, std::string_view password);

// Writes the compound file that holds the two streams.
void WriteEncryptedWorkbook(const std::string& path, const EncryptedStreams& streams);

}  // namespace tolvane::test
