#include "workbook/compound/CompoundFileProbe.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "workbook/compound/CompoundReader.h"

namespace tolvane {

namespace {

constexpr size_t kHeaderBytes = 512;
constexpr size_t kEntryBytes = 128;

}  // namespace

// A directory entry: the name in UTF-16LE with its terminator, the name's byte
// length at 0x40, the object type at 0x42 (2 = stream).
bool IsEncryptionInfoEntry(const unsigned char* entry)
{
    static constexpr char kName[] = "EncryptionInfo";
    constexpr size_t kNameChars = sizeof kName;  // with the terminator
    for (size_t i = 0; i < kNameChars; ++i) {
        if (entry[2 * i] != static_cast<unsigned char>(kName[i]) || entry[2 * i + 1] != 0)
            return false;
    }
    const unsigned nameBytes = entry[0x40] | (entry[0x41] << 8);
    return nameBytes == 2 * kNameChars && entry[0x42] == 2;
}

CompoundFileKind ProbeCompoundFile(ByteStream& stream)
{
    unsigned char header[kHeaderBytes];
    if (!stream.Rewind() ||
        stream.Read(reinterpret_cast<char*>(header), sizeof header).value_or(0) != sizeof header ||
        std::memcmp(header, kCompoundFileSignature.data(), kCompoundFileSignature.size()) != 0)
        return CompoundFileKind::NotCompound;

    // Directory sectors start on 512- or 4096-byte boundaries and hold 128-byte
    // entries, so every entry sits at a multiple of 128 past the header; looking at
    // each such slot avoids following sector chains through a possibly broken file.
    std::vector<unsigned char> chunk(kEntryBytes * 512);
    for (;;) {
        const size_t got = stream.Read(reinterpret_cast<char*>(chunk.data()), chunk.size()).value_or(0);
        for (size_t at = 0; at + kEntryBytes <= got; at += kEntryBytes) {
            if (IsEncryptionInfoEntry(&chunk[at]))
                return CompoundFileKind::EncryptedPackage;
        }
        if (got < chunk.size())
            return CompoundFileKind::Compound;
    }
}

CompoundFileKind ProbeCompoundFile(const ByteInput& input)
{
    if (std::unique_ptr<CompoundReader> reader = CompoundReader::Open(
            input.IsInMemory() ? CompoundBytesInMemory(input.Bytes()) : CompoundBytesOfFile(input.Name())))
        return reader->HasEncryptionInfoEntry() ? CompoundFileKind::EncryptedPackage
                                                : CompoundFileKind::Compound;
    Result<ByteStream> stream = input.Open();
    return stream ? ProbeCompoundFile(*stream) : CompoundFileKind::NotCompound;
}

}  // namespace tolvane
