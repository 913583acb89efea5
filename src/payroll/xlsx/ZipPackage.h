#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "payroll/workbook/SheetSource.h"

struct zip;

namespace tolvane {

// A zip file opened read-only. Entries are inflated in chunks and counted as they
// come, since the sizes an entry claims can lie.
class ZipPackage {
public:
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // CannotOpen for a missing or unreadable path or a folder, PasswordProtected for an
    // encrypted workbook (a compound file holding EncryptionInfo), NotAWorkbook for
    // anything that is not a zip, Damaged for a zip whose directory cannot be read.
    static WorkbookStatus Open(const ByteInput& input, std::unique_ptr<ZipPackage>& package);

    bool Contains(const std::string& entry) const;

    // Hands the inflated bytes of `entry` to `sink` chunk by chunk and stops at the
    // first status other than Ok that `sink` returns. TooLarge past `maxBytes`;
    // PasswordProtected for an encrypted entry; Damaged for a missing or corrupt one.
    using ChunkSink = std::function<WorkbookStatus(std::string_view chunk)>;
    WorkbookStatus Read(
        const std::string& entry, const ChunkSink& sink, uint64_t maxBytes = kMaxInflatedPartBytes) const;

private:
    explicit ZipPackage(zip* archive) : m_archive(archive) { }
    int64_t Locate(const std::string& entry) const;

    zip* m_archive;
};

}  // namespace tolvane
