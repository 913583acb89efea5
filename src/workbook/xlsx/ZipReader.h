#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tolvane {

// A small reader for zip packages written the ordinary way, held whole in
// memory. It takes only an archive whose directory is regular (one end record
// at the very end, one disk, no zip64, the central directory just before it,
// entries stored or deflated, unencrypted, with plain names given once; the
// checks are in OpenRegular). Anything else, damaged or merely unusual, goes
// to libzip so that such packages keep the answers they had; so does an
// entry it cannot read plainly (see Read).
class ZipReader {
public:
    // Entries inflated whole in memory at most this large: one piece of the
    // package's reading.
    static constexpr uint64_t kMaxPlainEntryBytes = (4u << 20) - 1;

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Null when the archive is not regular in the sense above. `archive` must
    // outlive the reader.
    static std::unique_ptr<ZipReader> OpenRegular(std::string_view archive);

    // The entries in the central directory's order, names as it spells them.
    size_t EntryCount() const { return m_entries.size(); }
    std::string_view EntryName(size_t index) const { return m_entries[index].name; }
    // The inflated size the directory gives.
    uint64_t EntrySize(size_t index) const { return m_entries[index].size; }

    // The bytes of entry `index`: a stored entry's own bytes in the archive, a
    // deflated one's inflated into `inflated`. Only when the local header
    // repeats the directory (a figure may be 0 where a data descriptor follows), the
    // data lies whole before the directory, it inflates to exactly the size
    // given using every compressed byte, the CRC-32 matches, a data descriptor
    // repeats the directory's figures, and the size is at most
    // kMaxPlainEntryBytes. False otherwise, with nothing said about the entry.
    bool Read(size_t index, std::unique_ptr<char[]>& inflated, std::string_view& bytes) const;

private:
    struct Entry {
        std::string_view name;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t localOffset = 0;
        uint16_t flags = 0;
        uint16_t method = 0;
    };

    ZipReader(std::string_view archive, uint32_t directoryOffset, std::vector<Entry> entries);
    // The bytes of the entry's data, when its local header and data
    // descriptor agree with the directory.
    bool LocateData(const Entry& entry, std::string_view& data) const;

    std::string_view m_archive;
    uint32_t m_directoryOffset;  // where the entries' room ends
    std::vector<Entry> m_entries;
};

}  // namespace tolvane
