// Zip packages as writers lay them out and as they go wrong: the package
// gives each entry as written, and answers for a file as for its bytes in
// memory.
#include "workbook/xlsx/ZipPackage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "HandMadePackage.h"

namespace tolvane {
namespace {

using test::TempFolder;

void Put16(std::string& bytes, size_t at, uint32_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

uint32_t Get16(const std::string& bytes, size_t at)
{
    return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

uint32_t Get32(const std::string& bytes, size_t at)
{
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

std::string Deflated(std::string_view content)
{
    z_stream stream {};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&stream, uLong(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    return out;
}

enum class Descriptor {
    None,
    Signed,
    Unsigned
};

struct Entry {
    std::string name;
    std::string content;
    uint16_t method = 8;
    std::string extra = {};  // in both headers
    Descriptor descriptor = Descriptor::None;
    bool figuresInLocalHeader = true;  // with a descriptor: or zeros there
    std::string trailing = {};         // after the data, counted in its compressed size
    bool utf8 = false;                 // the name flagged as UTF-8
};

// An archive as writers lay it out: local headers with their data, the
// central directory, the end record with `comment`.
std::string Archive(const std::vector<Entry>& entries, const std::string& comment = "")
{
    std::string archive, directory;
    for (const Entry& entry : entries) {
        const std::string data =
            (entry.method == 8 ? Deflated(entry.content) : entry.content) + entry.trailing;
        const uint32_t crc = uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), uInt(entry.content.size())));
        const uint16_t flags =
            uint16_t((entry.descriptor == Descriptor::None ? 0 : 0x0008) | (entry.utf8 ? 0x0800 : 0));
        // Fields from "version needed" to "extra length", the same in both headers.
        const auto common = [&](bool local) {
            std::string fields(26, '\0');
            Put16(fields, 0, 20);
            Put16(fields, 2, flags);
            Put16(fields, 4, entry.method);
            const bool figures = !local || entry.figuresInLocalHeader;
            Put32(fields, 10, figures ? crc : 0);
            Put32(fields, 14, figures ? uint32_t(data.size()) : 0);
            Put32(fields, 18, figures ? uint32_t(entry.content.size()) : 0);
            Put16(fields, 22, uint32_t(entry.name.size()));
            Put16(fields, 24, uint32_t(entry.extra.size()));
            return fields;
        };
        std::string central =
            std::string("PK\x01\x02", 4) + std::string("\x14\x03", 2) + common(false) + std::string(14, '\0');
        Put32(central, 42, uint32_t(archive.size()));
        directory += central + entry.name + entry.extra;
        archive += std::string("PK\x03\x04", 4) + common(true) + entry.name + entry.extra + data;
        if (entry.descriptor != Descriptor::None) {
            std::string figures(12, '\0');
            Put32(figures, 0, crc);
            Put32(figures, 4, uint32_t(data.size()));
            Put32(figures, 8, uint32_t(entry.content.size()));
            archive += (entry.descriptor == Descriptor::Signed ? std::string("PK\x07\x08", 4) : "") + figures;
        }
    }
    std::string end = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    Put16(end, 8, uint32_t(entries.size()));
    Put16(end, 10, uint32_t(entries.size()));
    Put32(end, 12, uint32_t(directory.size()));
    Put32(end, 16, uint32_t(archive.size()));
    Put16(end, 20, uint32_t(comment.size()));
    return archive + directory + end + comment;
}

// Where the parts of an archive made by Archive() start.
size_t EndRecord(const std::string& archive)
{
    return archive.rfind(std::string("PK\x05\x06", 4));
}

size_t CentralHeader(const std::string& archive, size_t index)
{
    size_t at = Get32(archive, EndRecord(archive) + 16);
    for (size_t i = 0; i < index; ++i)
        at += 46 + Get16(archive, at + 28) + Get16(archive, at + 30) + Get16(archive, at + 32);
    return at;
}

size_t LocalHeader(const std::string& archive, size_t index)
{
    return Get32(archive, CentralHeader(archive, index) + 42);
}

size_t DataStart(const std::string& archive, size_t index)
{
    const size_t at = LocalHeader(archive, index);
    return at + 30 + Get16(archive, at + 26) + Get16(archive, at + 28);
}

// Two parts as a package holds them: one deflated, one stored.
std::vector<Entry> TwoParts()
{
    return {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}, {"docProps/app.xml", "<Properties/>", 0}};
}

std::string TwoPartArchive()
{
    return Archive(TwoParts());
}

// The same archive with one field of entry `index`'s headers changed.
std::string WithField(std::function<size_t(const std::string&, size_t)> header, size_t index, size_t offset,
    uint32_t value, int width = 4)
{
    std::string archive = TwoPartArchive();
    const size_t at = header(archive, index) + offset;
    width == 4 ? Put32(archive, at, value) : Put16(archive, at, value);
    return archive;
}

struct ArchiveCase {
    const char* name;
    std::function<std::string()> make;
};

const std::vector<ArchiveCase> kCases = {
    {"StoredAndDeflated", [] { return TwoPartArchive(); }},
    {"EmptyEntries",
        [] {
            return Archive({{"a.xml", ""}, {"b.xml", "", 0}});
        }},
    {"ArchiveComment", [] { return Archive(TwoParts(), "written by hand"); }},
    {"ExtraFieldsInBothHeaders",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].extra = std::string("UT\x05\x00\x01\x00\x00\x00\x00", 9);
            return Archive(entries);
        }},
    {"SignedDataDescriptors",
        [] {
            std::vector<Entry> entries = TwoParts();
            for (Entry& entry : entries) {
                entry.descriptor = Descriptor::Signed;
                entry.figuresInLocalHeader = false;
            }
            return Archive(entries);
        }},
    {"UnsignedDataDescriptorWithFiguresInTheLocalHeader",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].descriptor = Descriptor::Unsigned;
            return Archive(entries);
        }},
    {"DataDescriptorWithAnotherSize",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].descriptor = Descriptor::Signed;
            std::string archive = Archive(entries);
            const size_t descriptor = DataStart(archive, 0) + Get32(archive, CentralHeader(archive, 0) + 20);
            Put32(archive, descriptor + 12, 7);
            return archive;
        }},
    {"WrongCrc", [] { return WithField(CentralHeader, 1, 16, 0x12345678); }},
    {"WrongCrcInBothHeaders",
        [] {
            std::string archive = TwoPartArchive();
            Put32(archive, CentralHeader(archive, 0) + 16, 0x12345678);
            Put32(archive, LocalHeader(archive, 0) + 14, 0x12345678);
            return archive;
        }},
    {"StoredBytesChanged",
        [] {
            std::string archive = TwoPartArchive();
            archive[DataStart(archive, 1)] = 'X';
            return archive;
        }},
    {"LocalHeaderWithAnotherCrc", [] { return WithField(LocalHeader, 0, 14, 0x12345678); }},
    {"LocalHeaderWithAnotherName",
        [] {
            std::string archive = TwoPartArchive();
            archive[LocalHeader(archive, 0) + 30] = 'X';
            return archive;
        }},
    {"LocalHeaderWithAnotherMethod", [] { return WithField(LocalHeader, 1, 8, 8, 2); }},
    {"StoredEntryWhoseSizesDiffer",
        [] {
            std::string archive = TwoPartArchive();
            Put32(archive, CentralHeader(archive, 1) + 24, 5);
            Put32(archive, LocalHeader(archive, 1) + 22, 5);
            return archive;
        }},
    {"DeflatedEntryInflatingPastItsSize",
        [] {
            std::string archive = TwoPartArchive();
            Put32(archive, CentralHeader(archive, 0) + 24, 10);
            Put32(archive, LocalHeader(archive, 0) + 22, 10);
            return archive;
        }},
    {"DeflatedEntryWithBytesAfterItsStream",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].trailing = "junk";
            return Archive(entries);
        }},
    {"CorruptDeflateStream",
        [] {
            std::string archive = Archive({{"a.xml", std::string(3000, 'a') + "<x/>"}});
            archive[DataStart(archive, 0) + 1] ^= 0x55;
            return archive;
        }},
    {"EntryOfMoreThanOnePiece",
        [] {
            return Archive({{"big.xml", std::string(size_t(4) << 20, 'a')}});
        }},
    {"EncryptedEntry", [] { return WithField(CentralHeader, 0, 8, 0x0001, 2); }},
    {"Bzip2Entry", [] { return WithField(CentralHeader, 0, 10, 12, 2); }},
    {"Zip64ExtraField",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].extra = std::string("\x01\x00\x08\x00", 4) + std::string(8, '\0');
            return Archive(entries);
        }},
    {"UnicodeNameField",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].extra = std::string("up\x05\x00\x01\x00\x00\x00\x00", 9);
            return Archive(entries);
        }},
    {"BrokenExtraField",
        [] {
            std::vector<Entry> entries = TwoParts();
            entries[0].extra = std::string("UT\x09\x00\x01", 5);
            return Archive(entries);
        }},
    {"SizeOfAllOnes", [] { return WithField(CentralHeader, 0, 24, 0xFFFFFFFF); }},
    {"OffsetOfAllOnes", [] { return WithField(CentralHeader, 1, 42, 0xFFFFFFFF); }},
    {"OffsetPastTheEntries", [] { return WithField(CentralHeader, 1, 42, 0x7FFF); }},
    {"OneNameTwice",
        [] {
            return Archive({{"a.xml", "1"}, {"a.xml", "2"}});
        }},
    {"NameWithNul",
        [] {
            return Archive({{std::string("a\0b", 3), "1"}});
        }},
    {"NamesFlaggedAsUtf8",
        [] {
            return Archive({{"工资/表.xml", "1", 8, {}, {}, true, {}, true}});
        }},
    {"NamesInALocalCodePage",
        [] {
            return Archive({{"\xB9\xA4\xD7\xCA.xml", "1"}});
        }},
    {"ControlCharacterInANameFlaggedAsUtf8",
        [] {
            return Archive({{"a\x08.xml", "1", 8, {}, {}, true, {}, true}});
        }},
    {"BrokenSequenceInANameFlaggedAsUtf8",
        [] {
            return Archive({{"a\xE5\xBC.xml", "1", 8, {}, {}, true, {}, true}});
        }},
    {"SecondDisk",
        [] { return WithField([](const std::string& a, size_t) { return EndRecord(a); }, 0, 4, 1, 2); }},
    {"FewerEntriesCounted",
        [] {
            std::string archive = TwoPartArchive();
            Put16(archive, EndRecord(archive) + 8, 1);
            Put16(archive, EndRecord(archive) + 10, 1);
            return archive;
        }},
    {"GapBeforeTheEndRecord",
        [] {
            std::string archive = TwoPartArchive();
            archive.insert(EndRecord(archive), "gap!");
            return archive;
        }},
    {"Zip64Locator",
        [] {
            // The locator's signature where the directory's last bytes lie, in the last entry's name.
            std::vector<Entry> entries = TwoParts();
            entries[1].name += std::string("PK\x06\x07", 4) + std::string(16, 'z');
            return Archive(entries);
        }},
    {"EndSignatureInTheComment", [] { return Archive(TwoParts(), std::string("PK\x05\x06", 4)); }},
    {"CommentLongerThanTheArchive",
        [] {
            std::string archive = TwoPartArchive();
            Put16(archive, EndRecord(archive) + 20, 9);
            return archive;
        }},
    {"LastByteMissing",
        [] {
            const std::string archive = TwoPartArchive();
            return archive.substr(0, archive.size() - 1);
        }},
    {"NotAZip", [] { return std::string("PK\x03\x04 and then nothing like a zip"); }},
};

void PrintTo(const ArchiveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ZipPackageCase : public testing::TestWithParam<ArchiveCase> { };

// Every entry's status and bytes, as the package hands them over.
std::vector<std::pair<WorkbookStatus, std::string>> ReadEntries(
    const ZipPackage& package, const std::vector<std::string>& names, uint64_t maxBytes)
{
    std::vector<std::pair<WorkbookStatus, std::string>> reads;
    for (const std::string& name : names) {
        std::string bytes;
        const WorkbookStatus status = package.Read(
            name,
            [&bytes](std::string_view chunk) {
                bytes.append(chunk);
                return WorkbookStatus::Ok;
            },
            maxBytes);
        reads.emplace_back(status, bytes);
    }
    return reads;
}

TEST_P(ZipPackageCase, FileAnswersAsItsBytesInMemory)
{
    const ArchiveCase& c = GetParam();
    const std::string archive = c.make();
    const TempFolder folder;
    const std::string path = folder.Write("package.xlsx", archive);
    const std::vector<std::string> names = {
        "xl/workbook.xml", "docProps/app.xml", "a.xml", "b.xml", "big.xml"};
    std::unique_ptr<ZipPackage> file, inMemory;
    const WorkbookStatus status = ZipPackage::Open(ByteInput(path), file);
    ASSERT_EQ(status, ZipPackage::Open(ByteInput::InMemory(archive, "package.xlsx"), inMemory));
    if (status != WorkbookStatus::Ok)
        return;
    for (const std::string& name : names)
        EXPECT_EQ(file->Contains(name), inMemory->Contains(name)) << name;
    for (const uint64_t maxBytes : {kMaxInflatedPartBytes, uint64_t(10)})
        EXPECT_EQ(ReadEntries(*file, names, maxBytes), ReadEntries(*inMemory, names, maxBytes));
}

INSTANTIATE_TEST_SUITE_P(Archives, ZipPackageCase, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ArchiveCase>& testCase) { return std::string(testCase.param.name); });

TEST(ZipPackage, GivesEachEntryAsWritten)
{
    const std::vector<Entry> entries = {
        {"xl/worksheets/sheet1.xml", "<worksheet>" + std::string(70000, 'r') + "</worksheet>"},
        {"stored.bin", std::string("\0\1\2PK\3\4", 7), 0},
        {"empty.xml", ""},
    };
    const std::string archive = Archive(entries);
    std::unique_ptr<ZipPackage> package;
    ASSERT_EQ(ZipPackage::Open(ByteInput::InMemory(archive, "package.xlsx"), package), WorkbookStatus::Ok);
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    const auto reads = ReadEntries(*package, names, kMaxInflatedPartBytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(reads[i].first, WorkbookStatus::Ok) << names[i];
        EXPECT_EQ(reads[i].second, entries[i].content) << names[i];
    }
}

}  // namespace
}  // namespace tolvane
