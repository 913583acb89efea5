#pragma once

#include <cstdint>
#include <span>

#include "workbook/SheetReader.h"

namespace tolvane::xls {

// Workbooks whose structure is protected are saved encrypted under the
// spreadsheet's built-in password, and open without a question. When the
// globals of `stream` hold a FILEPASS record, this decrypts the stream in
// place with that password (RC4, or RC4 through CryptoAPI) and sets
// `decrypted`. PasswordProtected when the workbook needs another password or
// another kind of encryption; LibraryMissing for RC4 through CryptoAPI when
// the crypto library cannot be loaded; Ok, untouched, for a workbook without
// FILEPASS.
WorkbookStatus DecryptWorkbookStream(std::span<uint8_t> stream, bool& decrypted);

}  // namespace tolvane::xls
