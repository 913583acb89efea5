#include "workbook/xlsx/ZipReader.h"

#include <algorithm>
#include <utility>

#define ZLIB_CONST
#include <zlib.h>

#include "text/Utf8.h"

namespace tolvane {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kDataDescriptorSignature = 0x08074B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::string_view kEndRecordSignature = "PK\x05\x06";

constexpr size_t kLocalHeaderBytes = 30;
constexpr size_t kCentralHeaderBytes = 46;
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kZip64LocatorBytes = 20;

// Flags that change nothing about reading an entry: the deflater's options
// (bits 1 and 2), a data descriptor after the data (bit 3), UTF-8 names (bit 11).
constexpr uint16_t kPlainFlags = 0x080E;
constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// Sizes and offsets of this value stand for the zip64 fields.
constexpr uint32_t kZip64Mark32 = 0xFFFFFFFF;
constexpr uint16_t kZip64Mark16 = 0xFFFF;

uint16_t Le16(const char* at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Le32(const char* at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// An extra field is a chain of (id, length, data). True when the chain fills
// `extra` exactly and holds none of the fields that change how an entry is
// named or read: zip64 sizes and offsets, a Unicode name or comment, AES
// encryption.
bool HasPlainExtraFields(std::string_view extra)
{
    while (!extra.empty()) {
        if (extra.size() < 4)
            return false;
        const uint16_t id = Le16(extra.data());
        const size_t length = Le16(extra.data() + 2);
        if (length > extra.size() - 4)
            return false;
        if (id == 0x0001 || id == 0x7075 || id == 0x6375 || id == 0x9901)
            return false;
        extra.remove_prefix(4 + length);
    }
    return true;
}

// A name or comment of an entry flagged as UTF-8 must be text in UTF-8:
// printable ASCII and well-formed multibyte sequences. libzip refuses the
// whole archive over a control character or a broken sequence there.
bool IsPlainUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        char32_t c;
        if (!DecodeUtf8(text, at, c) || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// Where the end record starts: the one place the archive holds its signature,
// with a comment that ends the archive exactly. A second signature anywhere,
// in a comment or in stored data, would leave which one counts to the reader.
bool FindEndRecord(std::string_view archive, size_t& at)
{
    if (archive.size() < kEndRecordBytes)
        return false;
    at = archive.rfind(kEndRecordSignature);
    if (at == std::string_view::npos || archive.find(kEndRecordSignature) != at ||
        archive.size() - at < kEndRecordBytes)
        return false;
    return Le16(archive.data() + at + 20) == archive.size() - at - kEndRecordBytes;
}

// Inflates a raw deflate stream into `into`, which has room for `size` bytes
// and one more: true when the stream ends after exactly `size` bytes, having
// used every byte of `deflated`.
bool InflateExactly(std::string_view deflated, char* into, uint32_t size)
{
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(into);
    stream.avail_out = uInt(size) + 1;
    const int result = inflate(&stream, Z_FINISH);
    const bool exact = result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == size;
    inflateEnd(&stream);
    return exact;
}

}  // namespace

ZipReader::ZipReader(std::string_view archive, uint32_t directoryOffset, std::vector<Entry> entries)
    : m_archive(archive), m_directoryOffset(directoryOffset), m_entries(std::move(entries))
{
}

ZipReader::~ZipReader() = default;

std::unique_ptr<ZipReader> ZipReader::OpenRegular(std::string_view archive)
{
    size_t endAt = 0;
    if (!FindEndRecord(archive, endAt))
        return nullptr;
    const char* end = archive.data() + endAt;
    // One disk holding every entry.
    const uint16_t count = Le16(end + 8);
    if (Le16(end + 4) != 0 || Le16(end + 6) != 0 || Le16(end + 10) != count || count == 0 ||
        count == kZip64Mark16)
        return nullptr;
    const uint32_t directorySize = Le32(end + 12);
    const uint32_t directoryOffset = Le32(end + 16);
    if (directorySize == kZip64Mark32 || directoryOffset == kZip64Mark32 ||
        uint64_t(directoryOffset) + directorySize != endAt)
        return nullptr;
    // A zip64 locator before the end record would make its figures stand-ins.
    if (endAt >= kZip64LocatorBytes && Le32(end - kZip64LocatorBytes) == kZip64LocatorSignature)
        return nullptr;

    std::vector<Entry> entries;
    entries.reserve(count);
    std::string_view directory = archive.substr(directoryOffset, directorySize);
    while (!directory.empty()) {
        const char* header = directory.data();
        if (directory.size() < kCentralHeaderBytes || Le32(header) != kCentralHeaderSignature)
            return nullptr;
        Entry entry;
        entry.flags = Le16(header + 8);
        entry.method = Le16(header + 10);
        entry.crc = Le32(header + 16);
        entry.compressedSize = Le32(header + 20);
        entry.size = Le32(header + 24);
        const size_t nameLength = Le16(header + 28);
        const size_t extraLength = Le16(header + 30);
        const size_t commentLength = Le16(header + 32);
        const uint16_t disk = Le16(header + 34);
        entry.localOffset = Le32(header + 42);
        const size_t headerBytes = kCentralHeaderBytes + nameLength + extraLength + commentLength;
        if (headerBytes > directory.size() || (entry.flags & ~kPlainFlags) != 0 ||
            (entry.method != kStored && entry.method != kDeflated) || disk != 0 ||
            entry.compressedSize == kZip64Mark32 || entry.size == kZip64Mark32 ||
            entry.localOffset == kZip64Mark32 ||
            uint64_t(entry.localOffset) + kLocalHeaderBytes > directoryOffset)
            return nullptr;
        entry.name = directory.substr(kCentralHeaderBytes, nameLength);
        const std::string_view comment =
            directory.substr(kCentralHeaderBytes + nameLength + extraLength, commentLength);
        if (entry.name.empty() || entry.name.find('\0') != std::string_view::npos ||
            ((entry.flags & kUtf8Flag) != 0 && (!IsPlainUtf8(entry.name) || !IsPlainUtf8(comment))) ||
            !HasPlainExtraFields(directory.substr(kCentralHeaderBytes + nameLength, extraLength)))
            return nullptr;
        if (entries.size() == count)
            return nullptr;
        entries.push_back(entry);
        directory.remove_prefix(headerBytes);
    }
    if (entries.size() != count)
        return nullptr;

    // A name given twice: which entry it stands for is the general reader's choice.
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
        return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(archive, directoryOffset, std::move(entries)));
}

bool ZipReader::LocateData(const Entry& entry, std::string_view& data) const
{
    // Entries lie before the directory; the directory check saw the header's first bytes fit.
    std::string_view rest = m_archive.substr(0, m_directoryOffset).substr(entry.localOffset);
    const char* header = rest.data();
    if (Le32(header) != kLocalHeaderSignature || Le16(header + 6) != entry.flags ||
        Le16(header + 8) != entry.method)
        return false;
    // Each figure the directory's, or left 0 for the data descriptor to give.
    const bool deferred = (entry.flags & kDataDescriptorFlag) != 0;
    const auto agrees = [deferred](uint32_t local, uint32_t central) {
        return local == central || (deferred && local == 0);
    };
    if (!agrees(Le32(header + 14), entry.crc) || !agrees(Le32(header + 18), entry.compressedSize) ||
        !agrees(Le32(header + 22), entry.size))
        return false;
    const size_t nameLength = Le16(header + 26);
    const size_t extraLength = Le16(header + 28);
    rest.remove_prefix(kLocalHeaderBytes);
    if (rest.size() < nameLength + extraLength || rest.substr(0, nameLength) != entry.name ||
        !HasPlainExtraFields(rest.substr(nameLength, extraLength)))
        return false;
    rest.remove_prefix(nameLength + extraLength);
    if (rest.size() < entry.compressedSize)
        return false;
    data = rest.substr(0, entry.compressedSize);
    if (!deferred)
        return true;

    // The descriptor: CRC-32, compressed size, size, after a signature most writers put first.
    rest.remove_prefix(entry.compressedSize);
    const auto repeats = [&entry](const char* figures) {
        return Le32(figures) == entry.crc && Le32(figures + 4) == entry.compressedSize &&
            Le32(figures + 8) == entry.size;
    };
    return (rest.size() >= 16 && Le32(rest.data()) == kDataDescriptorSignature && repeats(rest.data() + 4)) ||
        (rest.size() >= 12 && repeats(rest.data()));
}

bool ZipReader::Read(size_t index, std::unique_ptr<char[]>& inflated, std::string_view& bytes) const
{
    const Entry& entry = m_entries[index];
    std::string_view data;
    if (entry.size > kMaxPlainEntryBytes || !LocateData(entry, data))
        return false;
    if (entry.method == kStored) {
        if (entry.compressedSize != entry.size)
            return false;
        bytes = data;
    } else {
        inflated.reset(new char[size_t(entry.size) + 1]);
        if (!InflateExactly(data, inflated.get(), entry.size))
            return false;
        bytes = std::string_view(inflated.get(), entry.size);
    }
    return crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()) == entry.crc;
}

}  // namespace tolvane
