#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/SheetSource.h"

struct zip;

namespace tolvane {

class ZipReader;

// A zip file opened read-only. A small package written the ordinary way is
// read whole and its small entries inflated by ZipReader; everything else
// goes through libzip, whose entries are inflated in chunks and counted as
// they come, since the sizes an entry claims can lie.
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

    // The same through libzip alone, whatever the package: what the two
    // readers answer is compared with it.
    static WorkbookStatus OpenThroughLibrary(const ByteInput& input, std::unique_ptr<ZipPackage>& package);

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
    static WorkbookStatus Open(const ByteInput& input, bool ownReader, std::unique_ptr<ZipPackage>& package);
    // Our reader over `m_held`, when it takes the package.
    bool OpenOwnReader();
    WorkbookStatus IndexEntries();
    int64_t Locate(const std::string& entry) const;
    // libzip over `m_held`, opened when our reader leaves an entry to it; null if it refuses.
    zip* Library() const;

    std::vector<uint8_t> m_bytes;  // the package itself, when it is read from memory or read whole
    std::string_view m_held;       // the package's bytes, when they are in memory
    std::unique_ptr<ZipReader> m_reader;
    mutable zip* m_archive = nullptr;
    std::unordered_map<std::string, uint64_t> m_entries;  // normalized part name -> index
};

}  // namespace tolvane
