#include <memory>
#include <string_view>
#include <vector>

#include "workbook/xlsx/EncryptedPackage.h"
#include "workbook/xlsx/ZipPackage.h"

// The two streams of an encrypted .xlsx, EncryptionInfo and EncryptedPackage,
// separated by "\n====\n": decrypted with the default password and, when that
// works, opened as the zip package it holds. Past the compound-file container,
// so the fuzzer changes the encryption description and the cipher text directly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::string_view kBreak = "\n====\n";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find(kBreak);
    if (split == std::string_view::npos)
        return 0;
    const std::vector<uint8_t> info(data, data + split);
    const std::vector<uint8_t> encrypted(data + split + kBreak.size(), data + size);
    std::vector<uint8_t> package;
    if (tolvane::DecryptPackage(info, encrypted, package) != tolvane::WorkbookStatus::Ok)
        return 0;
    std::unique_ptr<tolvane::ZipPackage> zip;
    tolvane::ZipPackage::OpenBytes(std::move(package), zip);
    return 0;
}
