#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/SheetReader.h"

struct zip;

namespace tolvane {

// A zip file opened read-only through libzip. Entries are inflated in chunks
// and counted as they come, since the sizes an entry claims can lie.
class ZipPackage {
public:
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // CannotOpen for a missing or unreadable path or a folder, NotAWorkbook for
    // anything that is not a zip, Damaged for a zip whose directory cannot be read
    // or that names one part twice. An encrypted workbook (a compound file holding
    // the package encrypted) is opened when it opens with the spreadsheet's built-in
    // password, and is PasswordProtected otherwise.
    static WorkbookStatus Open(const ByteInput& input, std::unique_ptr<ZipPackage>& package);

    // The same for a package held in memory.
    static WorkbookStatus OpenBytes(std::vector<uint8_t> bytes, std::unique_ptr<ZipPackage>& package);

    // Part names compare without regard to case, and "\" reads as "/".
    bool Contains(const std::string& entry) const;

    // Hands the inflated bytes of `entry` to `sink` chunk by chunk and stops at the
    // first status other than Ok that `sink` returns. TooLarge past `maxBytes`;
    // PasswordProtected for an encrypted entry; Damaged for a missing or corrupt one.
    using ChunkSink = std::function<WorkbookStatus(std::string_view chunk)>;
    WorkbookStatus Read(
        const std::string& entry, const ChunkSink& sink, uint64_t maxBytes = kMaxInflatedPartBytes) const;

private:
    ZipPackage();
    WorkbookStatus IndexEntries();
    int64_t Locate(const std::string& entry) const;

    std::vector<uint8_t> m_bytes;  // the package itself, when it was decrypted into memory
    zip* m_archive = nullptr;
    std::unordered_map<std::string, uint64_t> m_entries;  // normalized part name -> index
};

}  // namespace tolvane
