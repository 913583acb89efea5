#include "workbook/compound/CompoundReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "file/NativeFile.h"
#include "workbook/compound/CompoundFileProbe.h"

namespace tolvane {

namespace {

constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;

constexpr size_t kHeaderBytes = 512;
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kEntryBytes = 128;
constexpr unsigned kMiniShift = 6;
constexpr uint64_t kMiniCutoff = 4096;
// Storages within storages and the sibling trees in each of them: ordinary
// files stay far below this; a deeper tree is taken for a damaged one.
constexpr unsigned kMaxTreeDepth = 64;

enum EntryType : uint8_t {
    kUnused = 0,
    kStorage = 1,
    kStream = 2,
    kRoot = 5
};

class MemoryBytes final : public CompoundBytes {
public:
    explicit MemoryBytes(std::string_view bytes) : m_bytes(bytes) { }
    uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, uint8_t* into, size_t size) const override
    {
        if (offset > m_bytes.size() || size > m_bytes.size() - offset)
            return false;
        if (size > 0)
            std::memcpy(into, m_bytes.data() + offset, size);
        return true;
    }

private:
    std::string_view m_bytes;
};

class FileBytes final : public CompoundBytes {
public:
    FileBytes(NativeHandle handle, uint64_t size) : m_handle(handle), m_size(size) { }
    ~FileBytes() override { CloseNative(m_handle); }
    uint64_t Size() const override { return m_size; }
    bool ReadAt(uint64_t offset, uint8_t* into, size_t size) const override
    {
        if (offset > m_size || size > m_size - offset)
            return false;
        // Fewer bytes than asked for: an error, or the file shrank meanwhile.
        const Result<size_t> got = ReadNativeAt(m_handle, offset, reinterpret_cast<char*>(into), size);
        return got && *got == size;
    }

private:
    NativeHandle m_handle;
    uint64_t m_size;
};

uint16_t U16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}
uint32_t U32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
uint64_t U64(const uint8_t* at)
{
    return U32(at) | uint64_t(U32(at + 4)) << 32;
}

char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Names compare without regard to ASCII case; any other character only
// matches itself.
bool SameNameIgnoringCase(std::u16string_view entryName, std::string_view name)
{
    return entryName.size() == name.size() &&
        std::equal(entryName.begin(), entryName.end(), name.begin(), [](char16_t a, char b) {
            return FoldAscii(a) == FoldAscii(char16_t(static_cast<unsigned char>(b)));
        });
}

// A directory entry's name, when it is a well-formed one: no surrogates,
// none of the characters names may not hold, terminated exactly where its
// length says.
bool ReadEntryName(const uint8_t* entry, std::u16string& name)
{
    const uint16_t bytes = U16(entry + 0x40);
    if (bytes < 2 || bytes > 64 || bytes % 2 != 0)
        return false;
    const size_t chars = bytes / 2 - 1;
    name.clear();
    for (size_t i = 0; i < chars; ++i) {
        const char16_t c = U16(entry + 2 * i);
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c == u'/' || c == u'\\' || c == u':' || c == u'!')
            return false;
        name.push_back(c);
    }
    return U16(entry + 2 * chars) == 0;
}

}  // namespace

std::unique_ptr<CompoundBytes> CompoundBytesInMemory(std::string_view bytes)
{
    return std::make_unique<MemoryBytes>(bytes);
}

std::unique_ptr<CompoundBytes> CompoundBytesOfFile(const std::string& path)
{
    // Only a regular file: opening a device or a pipe can block or have
    // effects of its own, and the file layer refuses both.
    uint64_t size = 0;
    const Result<NativeHandle> handle = OpenRegularForReading(path, size);
    if (!handle)
        return nullptr;
    return std::make_unique<FileBytes>(*handle, size);
}

struct CompoundReader::Layout {
    struct Stream {
        std::u16string name;
        bool isStream = false;
        bool inMiniStream = false;
        uint64_t size = 0;
        std::vector<uint32_t> chain;  // sectors, or mini sectors below the cutoff
    };

    std::unique_ptr<CompoundBytes> bytes;
    unsigned shift = 9;
    uint32_t sectorSize = 512;
    uint32_t sectorCount = 0;  // whole sectors after the header
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    std::vector<uint32_t> miniStream;  // the sectors that hold the mini stream
    uint64_t miniStreamSize = 0;
    std::vector<bool> sectorTaken;
    std::vector<bool> miniSectorTaken;
    std::vector<Stream> rootChildren;
    bool encryptionInfoEntry = false;

    uint64_t SectorOffset(uint32_t sector) const { return (uint64_t(sector) + 1) << shift; }

    // Bytes of whole sectors; those of a last sector past the end of the file read as zeros.
    bool ReadAt(uint64_t offset, uint8_t* into, size_t size) const
    {
        const uint64_t fileSize = bytes->Size();
        if (offset > fileSize)
            return false;
        const size_t inFile = static_cast<size_t>(std::min<uint64_t>(size, fileSize - offset));
        std::fill(into + inFile, into + size, uint8_t(0));
        return bytes->ReadAt(offset, into, inFile);
    }

    // Follows a chain of the allocation table from `start`. Every sector must
    // lie inside the file and belong to no other chain; the chain must end
    // properly and, when `expected` is given, have exactly that length.
    bool Chain(uint32_t start, std::vector<uint32_t>& chain, std::optional<uint64_t> expected)
    {
        chain.clear();
        if (expected)
            chain.reserve(static_cast<size_t>(std::min<uint64_t>(*expected, sectorCount)));
        for (uint32_t sector = start; sector != kEndOfChain; sector = fat[sector]) {
            if (sector >= sectorCount || sector >= fat.size() || sectorTaken[sector])
                return false;
            if (expected && chain.size() >= *expected)
                return false;
            sectorTaken[sector] = true;
            chain.push_back(sector);
        }
        return !expected || chain.size() == *expected;
    }

    bool MiniChain(uint32_t start, std::vector<uint32_t>& chain, uint64_t expected)
    {
        chain.clear();
        for (uint32_t sector = start; sector != kEndOfChain; sector = miniFat[sector]) {
            if (sector >= miniFat.size() || (uint64_t(sector) + 1) << kMiniShift > miniStreamSize ||
                miniSectorTaken[sector] || chain.size() >= expected)
                return false;
            miniSectorTaken[sector] = true;
            chain.push_back(sector);
        }
        return chain.size() == expected;
    }

    bool ReadSectors(const std::vector<uint32_t>& chain, std::vector<uint8_t>& into) const
    {
        into.resize(chain.size() * size_t(sectorSize));
        // Sectors that follow each other in the file are read in one go.
        for (size_t first = 0, last = 0; first < chain.size(); first = last) {
            for (last = first + 1; last < chain.size() && chain[last] == chain[last - 1] + 1;)
                ++last;
            if (!ReadAt(SectorOffset(chain[first]), into.data() + first * sectorSize,
                    (last - first) * sectorSize))
                return false;
        }
        return true;
    }

    bool ReadTable(const std::vector<uint32_t>& chain, std::vector<uint32_t>& table) const
    {
        std::vector<uint8_t> raw;
        if (!ReadSectors(chain, raw))
            return false;
        table.resize(raw.size() / 4);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = U32(&raw[4 * i]);
        return true;
    }

    bool Parse();
    bool ParseAllocation(const uint8_t* header);
    bool ParseDirectory(const uint8_t* header);
    bool CheckStream(const uint8_t* entry, Stream& stream);
};

bool CompoundReader::Layout::ParseAllocation(const uint8_t* header)
{
    const uint32_t fatCount = U32(header + 0x2C);
    const uint32_t firstDifat = U32(header + 0x44);
    const uint32_t difatCount = U32(header + 0x48);
    if (fatCount == 0 || fatCount > sectorCount)
        return false;
    const uint32_t perDifatSector = sectorSize / 4 - 1;

    // The allocation table's own sectors: the first 109 listed in the header,
    // the rest in a chain of index sectors, every unused slot free.
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderDifatEntries; ++i) {
        const uint32_t sector = U32(header + 0x4C + 4 * i);
        if (i < fatCount)
            fatSectors.push_back(sector);
        else if (sector != kFreeSector)
            return false;
    }
    std::vector<uint32_t> difatSectors;
    if (fatCount <= kHeaderDifatEntries) {
        // Without index sectors some writers leave the first one free rather than ended.
        if ((firstDifat != kEndOfChain && firstDifat != kFreeSector) || difatCount != 0)
            return false;
    } else {
        const uint64_t needed =
            (uint64_t(fatCount) - kHeaderDifatEntries + perDifatSector - 1) / perDifatSector;
        if (difatCount != needed)
            return false;
        std::vector<uint8_t> raw(sectorSize);
        uint32_t sector = firstDifat;
        for (uint32_t n = 0; n < difatCount; ++n) {
            if (sector >= sectorCount || sectorTaken[sector] ||
                !ReadAt(SectorOffset(sector), raw.data(), raw.size()))
                return false;
            sectorTaken[sector] = true;
            difatSectors.push_back(sector);
            for (uint32_t i = 0; i < perDifatSector; ++i) {
                const uint32_t listed = U32(&raw[4 * i]);
                if (fatSectors.size() < fatCount)
                    fatSectors.push_back(listed);
                else if (listed != kFreeSector)
                    return false;
            }
            sector = U32(&raw[4 * perDifatSector]);
        }
        if (sector != kEndOfChain)
            return false;
    }
    for (const uint32_t sector : fatSectors) {
        if (sector >= sectorCount || sectorTaken[sector])
            return false;
        sectorTaken[sector] = true;
    }
    if (!ReadTable(fatSectors, fat))
        return false;

    // Entries past the end of the file are not looked at: chains are checked
    // as they are followed, and writers leave the tail of the table as it came.
    return fat.size() >= sectorCount;
}

bool CompoundReader::Layout::CheckStream(const uint8_t* entry, Stream& stream)
{
    const uint32_t start = U32(entry + 0x74);
    stream.size = U64(entry + 0x78);
    if (U32(entry + 0x4C) != kNoEntry || stream.size >> 32 != 0)
        return false;
    if (stream.size == 0)
        return start == kEndOfChain;
    if (stream.size < kMiniCutoff) {
        stream.inMiniStream = true;
        return MiniChain(start, stream.chain, (stream.size + (1u << kMiniShift) - 1) >> kMiniShift);
    }
    return Chain(start, stream.chain, (stream.size + sectorSize - 1) >> shift);
}

bool CompoundReader::Layout::ParseDirectory(const uint8_t* header)
{
    const uint32_t directorySectorCount = U32(header + 0x28);
    std::vector<uint32_t> chain;
    if (!Chain(U32(header + 0x30), chain, std::nullopt) || chain.empty())
        return false;
    if (directorySectorCount != 0 && (shift == 9 || directorySectorCount != chain.size()))
        return false;
    std::vector<uint8_t> directory;
    if (!ReadSectors(chain, directory))
        return false;
    const size_t entryCount = directory.size() / kEntryBytes;
    auto entryAt = [&directory](size_t index) { return &directory[index * kEntryBytes]; };
    for (size_t i = 0; i < entryCount && !encryptionInfoEntry; ++i)
        encryptionInfoEntry = IsEncryptionInfoEntry(entryAt(i));

    // The root: alone at the top, its data the mini stream. Its name is
    // never looked up, and writers differ in it.
    const uint8_t* root = entryAt(0);
    std::u16string name;
    if (root[0x42] != kRoot || U32(root + 0x44) != kNoEntry || U32(root + 0x48) != kNoEntry)
        return false;
    miniStreamSize = U64(root + 0x78);
    const uint32_t miniStart = U32(root + 0x74);
    if (miniStreamSize >> 32 != 0)
        return false;
    if (miniStreamSize == 0 ? miniStart != kEndOfChain
                            : !Chain(miniStart, miniStream, (miniStreamSize + sectorSize - 1) >> shift))
        return false;

    const uint32_t miniFatCount = U32(header + 0x40);
    const uint32_t miniFatStart = U32(header + 0x3C);
    std::vector<uint32_t> miniFatChain;
    if (miniFatCount == 0 ? miniFatStart != kEndOfChain : !Chain(miniFatStart, miniFatChain, miniFatCount))
        return false;
    if (!ReadTable(miniFatChain, miniFat))
        return false;
    miniSectorTaken.assign(miniFat.size(), false);

    // Every entry reached from the root once, through trees of bounded depth;
    // names unique within their storage.
    struct Visit {
        uint32_t index;
        uint32_t parent;
        unsigned depth;
    };
    std::vector<bool> seen(entryCount, false);
    seen[0] = true;
    std::vector<Visit> pending;
    if (U32(root + 0x4C) != kNoEntry)
        pending.push_back({U32(root + 0x4C), 0, 1});
    std::vector<std::pair<uint32_t, std::u16string>> names;
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        if (visit.index >= entryCount || seen[visit.index] || visit.depth > kMaxTreeDepth)
            return false;
        seen[visit.index] = true;
        const uint8_t* entry = entryAt(visit.index);
        const uint8_t type = entry[0x42];
        if ((type != kStorage && type != kStream) || entry[0x43] > 1 || !ReadEntryName(entry, name))
            return false;
        for (const uint32_t sibling : {U32(entry + 0x44), U32(entry + 0x48)})
            if (sibling != kNoEntry)
                pending.push_back({sibling, visit.parent, visit.depth + 1});
        Stream stream;
        stream.name = name;
        if (type == kStream) {
            stream.isStream = true;
            if (!CheckStream(entry, stream))
                return false;
        } else {
            const uint32_t start = U32(entry + 0x74);
            if (U64(entry + 0x78) != 0 || (start != 0 && start != kEndOfChain))
                return false;
            if (U32(entry + 0x4C) != kNoEntry)
                pending.push_back({U32(entry + 0x4C), visit.index, visit.depth + 1});
        }
        std::u16string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
        names.emplace_back(visit.parent, std::move(folded));
        if (visit.parent == 0)
            rootChildren.push_back(std::move(stream));
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

bool CompoundReader::Layout::Parse()
{
    std::array<uint8_t, kHeaderBytes> header {};
    if (bytes->Size() < header.size() || !bytes->ReadAt(0, header.data(), header.size()) ||
        !std::equal(kCompoundFileSignature.begin(), kCompoundFileSignature.end(), header.begin()))
        return false;
    const uint16_t major = U16(&header[0x1A]);
    shift = U16(&header[0x1E]);
    // The class id, the reserved bytes and the transaction signature say
    // nothing about the layout; some writers fill them in.
    if (!(major == 3 ? shift == 9 : major == 4 && shift == 12) || U16(&header[0x1C]) != 0xFFFE ||
        U16(&header[0x20]) != kMiniShift || U32(&header[0x38]) != kMiniCutoff)
        return false;
    sectorSize = 1u << shift;
    // A last sector cut short still counts: writers stop at the end of the
    // data it holds, and what lies past the file reads as zeros.
    const uint64_t sectors = (bytes->Size() + sectorSize - 1) / sectorSize;
    if (sectors < 2 || sectors - 1 > 0xFFFFFFFAu)
        return false;
    sectorCount = static_cast<uint32_t>(sectors - 1);
    sectorTaken.assign(sectorCount, false);
    return ParseAllocation(header.data()) && ParseDirectory(header.data());
}

CompoundReader::CompoundReader(std::unique_ptr<Layout> layout) : m_layout(std::move(layout)) { }
CompoundReader::~CompoundReader() = default;

std::unique_ptr<CompoundReader> CompoundReader::Open(std::unique_ptr<CompoundBytes> bytes)
{
    auto layout = std::make_unique<Layout>();
    layout->bytes = std::move(bytes);
    if (!layout->bytes || !layout->Parse())
        return nullptr;
    // Only the tables needed for reading streams stay.
    layout->sectorTaken = {};
    layout->miniSectorTaken = {};
    layout->fat = {};
    layout->miniFat = {};
    return std::unique_ptr<CompoundReader>(new CompoundReader(std::move(layout)));
}

bool CompoundReader::HasStream(std::string_view name) const
{
    for (const Layout::Stream& child : m_layout->rootChildren)
        if (SameNameIgnoringCase(child.name, name))
            return child.isStream;
    return false;
}

template <typename Buffer>
WorkbookStatus CompoundReader::ReadInto(std::string_view name, Buffer& bytes, uint64_t maxBytes) const
{
    bytes.clear();
    const Layout& layout = *m_layout;
    const auto child = std::find_if(layout.rootChildren.begin(), layout.rootChildren.end(),
        [name](const Layout::Stream& stream) { return SameNameIgnoringCase(stream.name, name); });
    if (child == layout.rootChildren.end() || !child->isStream)
        return WorkbookStatus::NotAWorkbook;
    if (child->size > maxBytes)
        return WorkbookStatus::TooLarge;
    MakeRoom(bytes, static_cast<size_t>(child->size));

    // Sectors that follow each other in the file are read in one go.
    const uint32_t unit = child->inMiniStream ? 1u << kMiniShift : layout.sectorSize;
    uint64_t runOffset = 0, runStart = 0, runLength = 0;
    uint64_t at = 0;
    for (const uint32_t sector : child->chain) {
        uint64_t offset;
        if (child->inMiniStream) {
            const uint64_t inMini = uint64_t(sector) << kMiniShift;
            offset = layout.SectorOffset(layout.miniStream[inMini >> layout.shift]) +
                (inMini & (layout.sectorSize - 1));
        } else {
            offset = layout.SectorOffset(sector);
        }
        const uint64_t length = std::min<uint64_t>(unit, child->size - at);
        if (runLength > 0 && runOffset + runLength == offset) {
            runLength += length;
        } else {
            if (runLength > 0 && !layout.ReadAt(runOffset, bytes.data() + runStart, runLength)) {
                bytes.clear();
                return WorkbookStatus::Damaged;
            }
            runOffset = offset;
            runStart = at;
            runLength = length;
        }
        at += length;
    }
    if (runLength > 0 && !layout.ReadAt(runOffset, bytes.data() + runStart, runLength)) {
        bytes.clear();
        return WorkbookStatus::Damaged;
    }
    return WorkbookStatus::Ok;
}

bool CompoundReader::HasEncryptionInfoEntry() const
{
    return m_layout->encryptionInfoEntry;
}

WorkbookStatus CompoundReader::Read(
    std::string_view name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const
{
    return ReadInto(name, bytes, maxBytes);
}

WorkbookStatus CompoundReader::Read(std::string_view name, ReadBuffer& bytes, uint64_t maxBytes) const
{
    return ReadInto(name, bytes, maxBytes);
}

}  // namespace tolvane
