#include <algorithm>
#include <string>

#include "output/PayrollFile.h"
#include "verify/VerifyEncryptedFile.h"

namespace {

constexpr const char* kUnitNumber = "123461789";
constexpr const char* kCode = "04207";

}  // namespace

// Each input is checked twice. As it stands, it is a file of any contents;
// its digests almost never match, so this reaches the layout checks only.
// Then, read as a header text, a line feed and a record text, it is sealed
// with the real cipher and digests, so the header fields, the body cut and
// every record rule are reached with contents the fuzzer chooses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(tolvane::VerifyEncryptedFile(tolvane::ByteInput::InMemory(text), kUnitNumber, kCode));

    const size_t split = std::min(text.find('\n'), text.size());
    const std::string sealed =
        tolvane::EncryptedPayrollBytes(text.substr(0, split), text.substr(std::min(split + 1, size)));
    if (!sealed.empty())
        static_cast<void>(
            tolvane::VerifyEncryptedFile(tolvane::ByteInput::InMemory(sealed), kUnitNumber, kCode));
    return 0;
}
