#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/WorkbookStatus.h"
#include "workbook/compound/ReadBuffer.h"

namespace tolvane {

// The bytes of a compound file, read at any offset.
class CompoundBytes {
public:
    virtual ~CompoundBytes() = default;
    virtual uint64_t Size() const = 0;
    // Exactly `size` bytes from `offset`; false when not all of them can be read.
    virtual bool ReadAt(uint64_t offset, uint8_t* into, size_t size) const = 0;
};

// `bytes` must outlive the reader.
std::unique_ptr<CompoundBytes> CompoundBytesInMemory(std::string_view bytes);
// Null unless `path` names a regular file that opens for reading.
std::unique_ptr<CompoundBytes> CompoundBytesOfFile(const std::string& path);

// The reader of compound files. It accepts a file when every structure it
// reads holds together: the header's layout fields, the sector allocation
// table and its index, the directory and its trees, the mini stream and every
// stream's sector chain, each sector owned by one chain only, each size
// exactly what its chain holds. What other writers leave in fields that say
// nothing about the layout (reserved bytes, the root's name, a last sector
// cut short, the table's tail past the file) it lets pass; anything else is a
// damaged file.
class CompoundReader {
public:
    ~CompoundReader();
    CompoundReader(const CompoundReader&) = delete;
    CompoundReader& operator=(const CompoundReader&) = delete;

    // Null when the file is not a compound file in the sense above.
    static std::unique_ptr<CompoundReader> Open(std::unique_ptr<CompoundBytes> bytes);

    // Whether the root holds a stream (not a storage) of this name; names
    // compare without regard to ASCII case.
    bool HasStream(std::string_view name) const;

    // Whether any entry of the directory, reached from the root or not, is
    // that of a stream named "EncryptionInfo", as an encrypted Office
    // package has one at its root.
    bool HasEncryptionInfoEntry() const;

    // Copies a stream of the root. NotAWorkbook when there is no such stream,
    // TooLarge beyond `maxBytes` (before anything is allocated), Damaged when
    // the file can no longer be read.
    WorkbookStatus Read(std::string_view name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const;
    WorkbookStatus Read(std::string_view name, ReadBuffer& bytes, uint64_t maxBytes) const;

private:
    template <typename Buffer>
    WorkbookStatus ReadInto(std::string_view name, Buffer& bytes, uint64_t maxBytes) const;

    struct Layout;
    explicit CompoundReader(std::unique_ptr<Layout> layout);
    std::unique_ptr<Layout> m_layout;
};

}  // namespace tolvane
