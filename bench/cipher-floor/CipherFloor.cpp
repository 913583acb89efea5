// The least a process that deciphers can take: it loads the crypto library
// through the programs' own on-demand layer, sets up AES-128-CBC as they do
// and deciphers one block, and does nothing else. Timed beside verify and
// encrypt, it shows how much of them is their own work.

#include <string>

#include "crypto/TextCipher.h"

int main()
{
    tolvane::TextCipher cipher;
    cipher.SetKey("floor");
    return cipher.Decrypt(std::string(16, '\0')) ? 0 : 1;
}
