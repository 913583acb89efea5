#include "FuzzFile.h"
#include "verify/VerifyEncryptedFile.h"

// Arbitrary file contents against a fixed unit number and code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tolvane::VerifyEncryptedFile(WriteFuzzInput(data, size, ".DAT"), "123461789", "04207");
    return 0;
}
