#pragma once

namespace tolvane {

// Whether a library loaded on first use can be loaded now. An operation
// that needs one asks first and fails with a message of its own: a call
// into a missing library would end the program at once.
bool ZipLoads();
bool XlsxWriterLoads();
bool CryptoLoads();
bool SqliteLoads();

}  // namespace tolvane
