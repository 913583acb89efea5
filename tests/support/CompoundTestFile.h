#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::test {

// A compound file laid out as the usual writers do it: the header, the
// allocation table, the directory, the mini allocation table, the mini stream,
// then the large streams, each chain in file order. Children of the root only;
// the positions are kept so that tests can damage the file on purpose.
struct CompoundTestFile {
    struct Child {
        std::string name;
        std::string bytes;
        bool storage = false;
        uint32_t start = 0;  // first sector, or first mini sector below 4096 bytes
    };

    unsigned shift = 9;  // 512-byte sectors; 12 for version 4
    std::vector<Child> children;

    // Filled by Build.
    std::string file;
    uint32_t fatSector = 0, directorySector = 0, miniFatSector = 0, miniStreamSector = 0;

    uint32_t SectorSize() const { return 1u << shift; }
    size_t SectorOffset(uint32_t sector) const { return size_t(sector + 1) << shift; }
    size_t EntryOffset(uint32_t entry) const { return SectorOffset(directorySector) + 128 * size_t(entry); }
    size_t FatOffset(uint32_t sector) const { return SectorOffset(fatSector) + 4 * size_t(sector); }
    size_t MiniFatOffset(uint32_t sector) const { return SectorOffset(miniFatSector) + 4 * size_t(sector); }

    void Put16(size_t at, uint16_t value)
    {
        file[at] = char(value & 0xFF);
        file[at + 1] = char(value >> 8);
    }
    void Put32(size_t at, uint32_t value)
    {
        Put16(at, uint16_t(value & 0xFFFF));
        Put16(at + 2, uint16_t(value >> 16));
    }

    // Renames a directory entry in place.
    void Name(uint32_t entry, const std::string& name)
    {
        const size_t at = EntryOffset(entry);
        for (size_t i = 0; i <= name.size(); ++i)
            Put16(at + 2 * i, i < name.size() ? uint8_t(name[i]) : 0);
        Put16(at + 0x40, uint16_t(2 * (name.size() + 1)));
    }

    const std::string& Build()
    {
        constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
        const uint32_t size = SectorSize();
        auto sectorsFor = [size](size_t bytes) { return uint32_t((bytes + size - 1) / size); };

        uint32_t miniSectors = 0, largeSectors = 0;
        for (Child& child : children) {
            if (child.storage || child.bytes.empty())
                continue;
            if (child.bytes.size() < 4096) {
                child.start = miniSectors;
                miniSectors += uint32_t((child.bytes.size() + 63) / 64);
            } else {
                child.start = largeSectors;  // made absolute below
                largeSectors += sectorsFor(child.bytes.size());
            }
        }
        const uint32_t directorySectors = sectorsFor(128 * (children.size() + 1));
        const uint32_t miniFatSectors = sectorsFor(4 * size_t(miniSectors));
        const uint32_t miniStreamSectors = sectorsFor(64 * size_t(miniSectors));
        const uint32_t others = directorySectors + miniFatSectors + miniStreamSectors + largeSectors;
        // The header lists 109 allocation sectors; index sectors list the rest.
        const uint32_t perIndex = size / 4 - 1;
        auto indexSectorsFor = [perIndex](uint32_t fat) {
            return fat > 109 ? (fat - 109 + perIndex - 1) / perIndex : 0;
        };
        uint32_t fatSectors = 1;
        while (fatSectors * (size / 4) < fatSectors + indexSectorsFor(fatSectors) + others)
            ++fatSectors;
        const uint32_t indexSectors = indexSectorsFor(fatSectors);
        const uint32_t total = fatSectors + indexSectors + others;
        directorySector = fatSectors + indexSectors;
        miniFatSector = directorySector + directorySectors;
        miniStreamSector = miniFatSector + miniFatSectors;
        const uint32_t firstLarge = miniStreamSector + miniStreamSectors;

        file.assign(size_t(total + 1) * size, '\0');
        std::vector<uint32_t> fat(fatSectors * (size / 4), kFree);
        auto chain = [&fat](uint32_t start, uint32_t count) {
            for (uint32_t i = 0; i < count; ++i)
                fat[start + i] = i + 1 < count ? start + i + 1 : kEnd;
        };
        for (uint32_t i = 0; i < fatSectors; ++i)
            fat[i] = kFat;
        for (uint32_t i = 0; i < indexSectors; ++i)
            fat[fatSectors + i] = 0xFFFFFFFC;
        chain(directorySector, directorySectors);
        chain(miniFatSector, miniFatSectors);
        chain(miniStreamSector, miniStreamSectors);
        std::vector<uint32_t> miniFat(miniFatSectors * (size / 4), kFree);

        for (Child& child : children) {
            if (child.storage || child.bytes.empty())
                continue;
            if (child.bytes.size() < 4096) {
                const uint32_t count = uint32_t((child.bytes.size() + 63) / 64);
                for (uint32_t i = 0; i < count; ++i)
                    miniFat[child.start + i] = i + 1 < count ? child.start + i + 1 : kEnd;
                file.replace(SectorOffset(miniStreamSector) + 64 * size_t(child.start), child.bytes.size(),
                    child.bytes);
            } else {
                child.start += firstLarge;
                chain(child.start, sectorsFor(child.bytes.size()));
                file.replace(SectorOffset(child.start), child.bytes.size(), child.bytes);
            }
        }

        // Header.
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        file.replace(0, 8, kSignature, 8);
        Put16(0x18, 0x3E);
        Put16(0x1A, shift == 12 ? 4 : 3);
        Put16(0x1C, 0xFFFE);
        Put16(0x1E, uint16_t(shift));
        Put16(0x20, 6);
        Put32(0x28, shift == 12 ? directorySectors : 0);
        Put32(0x2C, fatSectors);
        Put32(0x30, directorySector);
        Put32(0x38, 4096);
        Put32(0x3C, miniSectors ? miniFatSector : kEnd);
        Put32(0x40, miniFatSectors);
        Put32(0x44, indexSectors ? fatSectors : kEnd);
        Put32(0x48, indexSectors);
        for (uint32_t i = 0; i < 109; ++i)
            Put32(0x4C + 4 * i, i < fatSectors ? i : kFree);
        for (uint32_t n = 0; n < indexSectors; ++n) {
            const size_t at = SectorOffset(fatSectors + n);
            for (uint32_t i = 0; i < perIndex; ++i) {
                const uint32_t listed = 109 + n * perIndex + i;
                Put32(at + 4 * i, listed < fatSectors ? listed : kFree);
            }
            Put32(at + 4 * perIndex, n + 1 < indexSectors ? fatSectors + n + 1 : kEnd);
        }
        for (size_t i = 0; i < fat.size(); ++i)
            Put32(SectorOffset(0) + 4 * i, fat[i]);
        for (size_t i = 0; i < miniFat.size(); ++i)
            Put32(SectorOffset(miniFatSector) + 4 * i, miniFat[i]);

        // Directory: the root, then its children as a balanced tree.
        auto entry = [this, kNone](uint32_t index, const std::string& name, uint8_t type, uint32_t start,
                         uint64_t bytes) {
            const size_t at = EntryOffset(index);
            for (size_t i = 0; i < name.size(); ++i)
                Put16(at + 2 * i, uint8_t(name[i]));
            Put16(at + 0x40, uint16_t(2 * (name.size() + 1)));
            file[at + 0x42] = char(type);
            file[at + 0x43] = 1;
            Put32(at + 0x44, kNone);
            Put32(at + 0x48, kNone);
            Put32(at + 0x4C, kNone);
            Put32(at + 0x74, start);
            Put32(at + 0x78, uint32_t(bytes));
        };
        entry(0, "Root Entry", 5, miniSectors ? miniStreamSector : kEnd, 64 * uint64_t(miniSectors));
        for (uint32_t i = 0; i < children.size(); ++i) {
            const Child& child = children[i];
            const bool empty = child.storage || child.bytes.empty();
            entry(i + 1, child.name, child.storage ? 1 : 2,
                child.storage ? 0
                    : empty   ? kEnd
                              : child.start,
                child.bytes.size());
        }
        // Entries 1..n: the middle one is the subtree's top.
        struct Tree {
            CompoundTestFile& self;
            uint32_t Top(uint32_t first, uint32_t last)  // entries [first, last)
            {
                if (first >= last)
                    return 0xFFFFFFFF;
                const uint32_t middle = first + (last - first) / 2;
                self.Put32(self.EntryOffset(middle) + 0x44, Top(first, middle));
                self.Put32(self.EntryOffset(middle) + 0x48, Top(middle + 1, last));
                return middle;
            }
        };
        Put32(EntryOffset(0) + 0x4C, Tree {*this}.Top(1, uint32_t(children.size() + 1)));
        return file;
    }
};

}  // namespace tolvane::test
