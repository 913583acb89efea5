#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

// An encrypted .xlsx is a compound file whose EncryptionInfo stream says how
// the EncryptedPackage stream (the zip package) was encrypted. The workbooks a
// spreadsheet saves with a protected structure use its built-in password;
// this decrypts those (standard and agile encryption, AES) into `package`.
// PasswordProtected for any other password or encryption, Damaged for streams
// that do not hold together, LibraryMissing when the crypto library cannot be
// loaded.
WorkbookStatus DecryptPackageFile(const ByteInput& input, std::vector<uint8_t>& package);

// The same for the two streams' bytes.
WorkbookStatus DecryptPackage(
    const std::vector<uint8_t>& info, const std::vector<uint8_t>& encrypted, std::vector<uint8_t>& package);

}  // namespace tolvane
