// The compound-file reader: every stream of a file as it was written, what
// other writers leave in the fields that say nothing about the layout let
// pass, and a container that does not hold together refused as damaged.
#include "workbook/compound/CompoundReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "XlsTestFiles.h"
#include "support/CompoundTestFile.h"
#include "support/TempFolder.h"
#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/compound/CompoundStreams.h"
#include "workbook/compound/ReadBuffer.h"

namespace tolvane::test {
namespace {

std::string Filled(size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// A workbook as Excel saves it: the workbook stream, property streams below
// the mini-stream cutoff, and a storage.
CompoundTestFile ExcelLike(unsigned shift, size_t workbookBytes)
{
    CompoundTestFile file;
    file.shift = shift;
    file.children = {
        {"Workbook", Filled(workbookBytes, 'w')},
        {"\x05SummaryInformation", Filled(300, 's')},
        {"\x05"
         "DocumentSummaryInformation",
            Filled(4095, 'd')},
        {"_VBA_PROJECT_CUR", {}, true},
        {"Empty", {}},
    };
    file.Build();
    return file;
}

std::unique_ptr<CompoundReader> OpenOurs(const std::string& bytes)
{
    return CompoundReader::Open(CompoundBytesInMemory(bytes));
}

std::string AsString(std::span<const uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(CompoundReader, ReadsEveryStreamAsItWasWritten)
{
    struct Case {
        const char* what;
        unsigned shift;
        size_t workbookBytes;
    } cases[] = {
        {"version 3, workbook in sectors", 9, 20000},
        {"version 3, workbook at the cutoff", 9, 4096},
        {"version 3, workbook in the mini stream", 9, 4095},
        {"version 4 with 4096-byte sectors", 12, 70000},
        {"version 4, workbook in the mini stream", 12, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompoundTestFile file = ExcelLike(c.shift, c.workbookBytes);
        const std::unique_ptr<CompoundReader> ours = OpenOurs(file.file);
        ASSERT_TRUE(ours);
        const struct {
            const char* name;
            size_t child;
        } streams[] = {{"Workbook", 0}, {"WORKBOOK", 0}, {"\x05SummaryInformation", 1},
            {"\x05"
             "DocumentSummaryInformation",
                2},
            {"Empty", 4}};
        for (const auto& [name, child] : streams) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(ours->HasStream(name));
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ours->Read(name, bytes, kMaxWorkbookStreamBytes), WorkbookStatus::Ok);
            EXPECT_EQ(AsString(bytes), file.children[child].bytes);
        }
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(ours->HasStream("_VBA_PROJECT_CUR"));  // a storage
        EXPECT_EQ(
            ours->Read("_VBA_PROJECT_CUR", bytes, kMaxWorkbookStreamBytes), WorkbookStatus::NotAWorkbook);
        EXPECT_FALSE(ours->HasStream("Book"));
        EXPECT_EQ(ours->Read("Book", bytes, kMaxWorkbookStreamBytes), WorkbookStatus::NotAWorkbook);
        EXPECT_EQ(ours->Read("Workbook", bytes, c.workbookBytes - 1), WorkbookStatus::TooLarge);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(CompoundReader, TakesFilesFromDiskWithAndWithoutIndexSectors)
{
    TempFolder folder;
    // A workbook stream long enough for its allocation table to need more
    // than the 109 sectors the header lists.
    for (const size_t size : {size_t(5000), size_t(8u << 20)}) {
        SCOPED_TRACE(size);
        const std::string path = folder.File("written.xls");
        const std::string stream = Filled(size, 'x');
        WriteCompoundFile(path, "Workbook", Bytes(stream.begin(), stream.end()));
        const std::unique_ptr<CompoundReader> ours = CompoundReader::Open(CompoundBytesOfFile(path));
        ASSERT_TRUE(ours);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ours->Read("workbook", bytes, kMaxWorkbookStreamBytes), WorkbookStatus::Ok);
        EXPECT_EQ(AsString(bytes), stream);
    }
    EXPECT_FALSE(CompoundBytesOfFile(folder.File("missing.xls")));
    EXPECT_FALSE(CompoundBytesOfFile(folder.Path().string()));
}

// What other writers leave in fields that say nothing about the layout.
TEST(CompoundReader, LetsPassWhatSaysNothingAboutTheLayout)
{
    using Quirk = std::function<void(CompoundTestFile&)>;
    struct Case {
        const char* what;
        Quirk quirk;
    } cases[] = {
        {"reserved header bytes set", [](CompoundTestFile& f) { f.file[0x23] = 1; }},
        {"transaction signature set", [](CompoundTestFile& f) { f.Put32(0x34, 1); }},
        {"class id set", [](CompoundTestFile& f) { f.file[0x08] = 7; }},
        {"no index sectors, the first one free", [](CompoundTestFile& f) { f.Put32(0x44, 0xFFFFFFFF); }},
        {"allocation sector not marked", [](CompoundTestFile& f) { f.Put32(f.FatOffset(0), 0xFFFFFFFE); }},
        {"root's name longer than its length says",
            [](CompoundTestFile& f) { f.Put16(f.EntryOffset(0) + 0x40, 2); }},
        {"root's colour odd", [](CompoundTestFile& f) { f.file[f.EntryOffset(0) + 0x43] = 2; }},
        // The last sector holds the workbook stream's last 44 bytes; 100 of its bytes are kept.
        {"last sector cut short", [](CompoundTestFile& f) { f.file.resize(f.file.size() - 512 + 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompoundTestFile file = ExcelLike(9, 19500);
        c.quirk(file);
        const std::unique_ptr<CompoundReader> ours = OpenOurs(file.file);
        ASSERT_TRUE(ours);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(ours->Read("Workbook", bytes, kMaxWorkbookStreamBytes), WorkbookStatus::Ok);
        EXPECT_EQ(AsString(bytes), file.children[0].bytes);
    }
}

TEST(CompoundReader, RefusesAContainerThatDoesNotHoldTogether)
{
    using Damage = std::function<void(CompoundTestFile&)>;
    // Entry 1 is the top of the root's tree; children are numbered in order.
    auto workbook = [](CompoundTestFile& f) { return f.children[0].start; };
    struct Case {
        const char* what;
        Damage damage;
    } cases[] = {
        {"version 3 with 4096-byte sectors", [](CompoundTestFile& f) { f.Put16(0x1E, 12); }},
        {"unknown version", [](CompoundTestFile& f) { f.Put16(0x1A, 5); }},
        {"byte order swapped", [](CompoundTestFile& f) { f.Put16(0x1C, 0xFEFF); }},
        {"mini sectors of 128 bytes", [](CompoundTestFile& f) { f.Put16(0x20, 7); }},
        {"other mini-stream cutoff", [](CompoundTestFile& f) { f.Put32(0x38, 8192); }},
        {"more allocation sectors than listed", [](CompoundTestFile& f) { f.Put32(0x2C, 2); }},
        {"index chain without need", [](CompoundTestFile& f) { f.Put32(0x44, 3); }},
        {"chain into itself",
            [&](CompoundTestFile& f) { f.Put32(f.FatOffset(workbook(f) + 1), workbook(f)); }},
        {"chain beyond the file",
            [&](CompoundTestFile& f) { f.Put32(f.FatOffset(workbook(f) + 1), 100000); }},
        {"chain through an allocation sector",
            [&](CompoundTestFile& f) { f.Put32(f.FatOffset(workbook(f) + 1), 0); }},
        {"chain ends on a free sector",
            [&](CompoundTestFile& f) { f.Put32(f.FatOffset(workbook(f) + 1), 0xFFFFFFFF); }},
        {"size beyond its chain", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x78, 20000 + 512); }},
        {"size short of its chain",
            [](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x78, 20000 - 512); }},
        {"size's upper half set", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x7C, 1); }},
        {"chain starting inside another",
            [&](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x74, workbook(f) + 1); }},
        // The summary's five mini sectors, and the last five of the 64 that follow them.
        {"two streams share mini sectors",
            [](CompoundTestFile& f) { f.Put32(f.EntryOffset(2) + 0x74, 5 + 59); }},
        {"mini chain beyond the mini stream", [](CompoundTestFile& f) { f.Put32(f.MiniFatOffset(0), 500); }},
        {"mini chain into itself", [](CompoundTestFile& f) { f.Put32(f.MiniFatOffset(1), 0); }},
        {"root with a sibling", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(0) + 0x48, 2); }},
        {"root of another type", [](CompoundTestFile& f) { f.file[f.EntryOffset(0) + 0x42] = 1; }},
        {"entry reached twice", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x44, 2); }},
        {"entry its own sibling", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(4) + 0x48, 3); }},
        {"sibling beyond the directory", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(5) + 0x48, 40); }},
        {"unused entry in the tree", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(5) + 0x48, 6); }},
        {"stream with children", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(1) + 0x4C, 5); }},
        {"storage with data", [](CompoundTestFile& f) { f.Put32(f.EntryOffset(4) + 0x78, 64); }},
        {"odd colour", [](CompoundTestFile& f) { f.file[f.EntryOffset(2) + 0x43] = 2; }},
        {"names equal but for case", [](CompoundTestFile& f) { f.Name(5, "wORKBOOK"); }},
        {"name without its terminator", [](CompoundTestFile& f) { f.Put16(f.EntryOffset(5) + 0x40, 8); }},
        {"name with a slash", [](CompoundTestFile& f) { f.Put16(f.EntryOffset(5), '/'); }},
        {"name with a lone surrogate", [](CompoundTestFile& f) { f.Put16(f.EntryOffset(1), 0xD800); }},
        {"file cut short", [](CompoundTestFile& f) { f.file.resize(f.file.size() - 512); }},
        {"empty stream pointing at a sector",
            [](CompoundTestFile& f) { f.Put32(f.EntryOffset(5) + 0x74, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompoundTestFile file = ExcelLike(9, 20000);
        ASSERT_TRUE(OpenOurs(file.file));
        c.damage(file);
        EXPECT_FALSE(OpenOurs(file.file));
        std::unique_ptr<CompoundStreams> streams;
        EXPECT_EQ(
            CompoundStreams::Open(ByteInput::InMemory(file.file, "a.xls"), streams), WorkbookStatus::Damaged);
    }
}

TEST(CompoundStreams, TellsWhatCannotBeOpenedFromWhatIsNoCompoundFile)
{
    TempFolder folder;
    std::unique_ptr<CompoundStreams> streams;
    EXPECT_EQ(
        CompoundStreams::Open(ByteInput(folder.File("missing.xls")), streams), WorkbookStatus::CannotOpen);
    EXPECT_EQ(CompoundStreams::Open(ByteInput(folder.Path().string()), streams), WorkbookStatus::CannotOpen);
    for (const std::string& bytes : {std::string(), std::string("\xD0\xCF\x11", 3), std::string(600, 'x')})
        EXPECT_EQ(CompoundStreams::Open(ByteInput::InMemory(bytes, "a.xls"), streams),
            WorkbookStatus::NotAWorkbook);
    EXPECT_FALSE(streams);
}

// An encrypted Office package: its two streams at the root.
CompoundTestFile EncryptedLike(unsigned shift)
{
    CompoundTestFile file;
    file.shift = shift;
    file.children = {{"EncryptionInfo", Filled(200, 'i')}, {"EncryptedPackage", Filled(9000, 'p')}};
    file.Build();
    return file;
}

TEST(CompoundFileProbe, TellsARegularFileByItsDirectoryAndAnyOtherByEverySlot)
{
    const CompoundTestFile encrypted = EncryptedLike(9);
    // An .xls whose workbook stream opens with what reads like such a package's
    // directory entry, as an embedded document's own directory would: the
    // directory of this regular file says it is none.
    CompoundTestFile embedding = ExcelLike(9, 5000);
    embedding.children[0].bytes.replace(0, 128, encrypted.file.substr(encrypted.EntryOffset(1), 128));
    embedding.Build();
    CompoundTestFile irregular = EncryptedLike(9);
    irregular.Put32(irregular.EntryOffset(0) + 0x48, 2);  // the root with a sibling
    ASSERT_FALSE(OpenOurs(irregular.file));
    ASSERT_TRUE(OpenOurs(embedding.file));

    struct Case {
        const char* name;
        std::string file;
        CompoundFileKind byInput;  // what the check of a whole input says
        CompoundFileKind byEverySlot;
    } cases[] = {
        {"workbook", ExcelLike(9, 5000).file, CompoundFileKind::Compound, CompoundFileKind::Compound},
        {"encrypted package", encrypted.file, CompoundFileKind::EncryptedPackage,
            CompoundFileKind::EncryptedPackage},
        {"encrypted package, 4096-byte sectors", EncryptedLike(12).file, CompoundFileKind::EncryptedPackage,
            CompoundFileKind::EncryptedPackage},
        {"entry-like bytes inside a stream", embedding.file, CompoundFileKind::Compound,
            CompoundFileKind::EncryptedPackage},
        {"irregular encrypted package", irregular.file, CompoundFileKind::EncryptedPackage,
            CompoundFileKind::EncryptedPackage},
        {"no compound file", std::string("PK\3\4", 4) + Filled(2000, 'z'), CompoundFileKind::NotCompound,
            CompoundFileKind::NotCompound},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        EXPECT_EQ(ProbeCompoundFile(ByteInput::InMemory(c.file, "a.xls")), c.byInput) << c.name;
        EXPECT_EQ(ProbeCompoundFile(ByteInput(folder.Write("a.xls", c.file))), c.byInput)
            << c.name << ", on disk";
        ByteStream stream = ByteStream::OverBytes(c.file);
        EXPECT_EQ(ProbeCompoundFile(stream), c.byEverySlot) << c.name;
    }
}

TEST(ReadBuffer, HoldsWhatIsWrittenAtEverySizeAndMovesIt)
{
    for (const size_t size :
        {size_t(0), size_t(1), size_t(4096), size_t(128) << 10, (size_t(4) << 20) + 33}) {
        ReadBuffer buffer;
        buffer.Allocate(size);
        ASSERT_EQ(buffer.size(), size);
        for (size_t i = 0; i < size; ++i)
            buffer.data()[i] = uint8_t(i * 13);
        ReadBuffer moved = std::move(buffer);
        EXPECT_TRUE(buffer.empty());
        ASSERT_EQ(moved.size(), size);
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i)
            wrong += moved.data()[i] != uint8_t(i * 13);
        EXPECT_EQ(wrong, 0u) << size;
        moved.Allocate(size / 2);
        EXPECT_EQ(moved.size(), size / 2);
    }
}

}  // namespace
}  // namespace tolvane::test
