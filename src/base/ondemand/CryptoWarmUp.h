#pragma once

namespace tolvane {

// Opens OpenSSL's crypto library, sets it up as the first cipher call does
// and deciphers one block with AES-128-CBC, the payroll files' cipher, so
// that the library's loading and the cipher's first fetch are done before
// a file is enciphered or deciphered. Meant for a thread of its own while
// the caller reads its input: a cipher call made meanwhile waits for it to
// end instead of doing the same work beside it, and once a cipher call has
// come first it does nothing. It never ends the program: whatever fails
// here fails again, and is reported, at the first call that needs it.
void WarmUpCrypto();

}  // namespace tolvane
