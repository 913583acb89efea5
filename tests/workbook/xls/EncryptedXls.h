#pragma once

#include <string_view>

#include "XlsTestFiles.h"

namespace tolvane::test {

// The ways a spreadsheet encrypts a workbook stream under FILEPASS.
enum class XlsEncryption {
    Rc4,           // Excel 97 to 2003
    CryptoApi128,  // RC4 through CryptoAPI, 128-bit key
    CryptoApi40,   // the same with the 40-bit key of export-grade providers
    Xor,           // obfuscation, Excel 97 layout
    XorExcel95,    // obfuscation, the 4-byte record of Excel 95
};

// A workbook stream (globals `globals`, then `sheets`) encrypted the way the
// spreadsheet does it with `password`: FILEPASS right after the globals' BOF,
// then every later record body encrypted by its position in the stream. The
// key derivation uses OpenSSL directly, so the reader is checked against the
// library rather than against its own hashing.
Bytes EncryptedWorkbookStream(const std::vector<Rec>& globals, const std::vector<SheetSpec>& sheets,
    XlsEncryption method, std::string_view password);

}  // namespace tolvane::test
