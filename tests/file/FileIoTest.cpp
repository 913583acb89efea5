#include "file/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/FolderLock.h"
#include "support/TempFolder.h"

namespace tolvane {
namespace {

using test::TempFolder;
using namespace std::string_literals;

TEST(WriteFileAtomically, CreatesAndReplacesWithoutLeavingATempFile)
{
    TempFolder folder;
    const std::string path = folder.File("config.dat");

    EXPECT_TRUE(WriteFileAtomically(path, "first\0bytes"s));
    EXPECT_EQ(folder.Read("config.dat"), "first\0bytes"s);

    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(folder.Read("config.dat"), "second");
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"config.dat"});

    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the replaced file's permissions are kept";

    EXPECT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(folder.Read("config.dat"), "");
}

// What a killed writer left is removed by the next write into the folder;
// anything that only looks like it stays.
TEST(WriteFileAtomically, RemovesOnlyTheTemporaryFilesOfKilledWriters)
{
    TempFolder folder;
    folder.Write(".tolvane-Ab3dEf9H.tmp", "complete payroll file of a killed writer");
    folder.Write(kFolderLockName, "");
    const std::vector<std::string> kept = {
        ".tolvane-Ab3dEf9.tmp",    // a character short
        ".tolvane-Ab3dEf9HI.tmp",  // one too many
        ".tolvane-Ab3d-f9H.tmp",   // not of the alphabet
        ".tolvane-Ab3dEf9J.tmpx",
        "x.tolvane-Ab3dEf9H.tmp",
        "pay.DAT.rQ5WVC",
    };
    for (const std::string& name : kept)
        folder.Write(name, "the user's");
    std::filesystem::create_directory(folder.File(".tolvane-Folder00.tmp"));
    std::filesystem::create_symlink("pay.DAT.rQ5WVC", folder.File(".tolvane-SymLink0.tmp"));

    ASSERT_TRUE(WriteFileAtomically(folder.File("config.dat"), "new"));

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".tolvane-Folder00.tmp", ".tolvane-SymLink0.tmp", "config.dat"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(folder.Read("pay.DAT.rQ5WVC"), "the user's");
}

TEST(WriteFileAtomically, FailsForAMissingFolderOrAFolderPath)
{
    TempFolder folder;
    folder.Write("old.dat", "old");

    const Result<void> missing = WriteFileAtomically(folder.File("no-such-folder/out.dat"), "new");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Write);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_FALSE(missing.error().Describe().empty());

    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_EQ(WriteFileAtomically(folder.File("sub"), "new").error().code, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("sub")));

    EXPECT_EQ(WriteFileAtomically(folder.File("old.dat/inner"), "new").error().code, ENOTDIR);
    EXPECT_EQ(WriteFileAtomically("", "new").error().code, ENOENT);

    EXPECT_EQ(folder.Read("old.dat"), "old");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string> {"old.dat", "sub"}));
}

TEST(WriteFileAtomically, AWriteThatFailsHalfwayKeepsTheOldFile)
{
    TempFolder folder;
    folder.Write("pay.DAT", "old content");

    // A file-size limit makes the write itself fail after the first bytes.
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result<void> written = WriteFileAtomically(folder.File("pay.DAT"), std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, EFBIG);
    EXPECT_EQ(folder.Read("pay.DAT"), "old content");
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"pay.DAT"});
}

TEST(ReadFileBytes, ReadsWholeFilesWithinTheCap)
{
    TempFolder folder;
    folder.Write("ten.bin",
        "0123\0\x01\xFF"
        "789"s);
    folder.Write("empty.bin", "");

    EXPECT_EQ(ReadFileBytes(folder.File("ten.bin")),
        "0123\0\x01\xFF"
        "789"s);
    EXPECT_EQ(ReadFileBytes(folder.File("ten.bin"), 10),
        "0123\0\x01\xFF"
        "789"s);
    EXPECT_EQ(ReadFileBytes(folder.File("empty.bin")), "");

    const Result<std::string> tooLong = ReadFileBytes(folder.File("ten.bin"), 9);
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().kind, ErrorKind::TooLarge);
    EXPECT_EQ(tooLong.error().code, EFBIG);
}

TEST(ReadFileBytes, FailsWithTheReason)
{
    TempFolder folder;
    struct Case {
        std::string path;
        uint64_t maxBytes;
        ErrorKind kind;
        int code;
    } cases[] = {
        {folder.File("missing.dat"), UINT64_MAX, ErrorKind::Read, ENOENT},
        {folder.File(""), UINT64_MAX, ErrorKind::Read, EISDIR},
        // A device may never end, so it is refused before a byte is read.
        {"/dev/zero", UINT64_MAX, ErrorKind::NotAFile, 0},
        {folder.Write("big.dat", "0123456789"), 9, ErrorKind::TooLarge, EFBIG},
    };
    for (const auto& c : cases) {
        const Result<std::string> bytes = ReadFileBytes(c.path, c.maxBytes);
        ASSERT_FALSE(bytes) << c.path;
        EXPECT_EQ(bytes.error().kind, c.kind) << c.path;
        EXPECT_EQ(bytes.error().code, c.code) << c.path;
    }
}

TEST(ByteStream, AFileAndTheSameBytesInMemoryReadAlike)
{
    TempFolder folder;
    const std::string bytes = "line one\r\n\0second"s + std::string(70000, 'x');
    const std::string path = folder.Write("source.txt", bytes);
    const ByteInput inputs[] = {ByteInput(path), ByteInput::InMemory(bytes, "source.txt")};
    for (const ByteInput& input : inputs) {
        SCOPED_TRACE(input.IsInMemory() ? "memory" : "file");
        EXPECT_EQ(input.Name().substr(input.Name().size() - 10), "source.txt");
        Result<ByteStream> stream = input.Open();
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->Size(), bytes.size());

        char head[10];
        EXPECT_EQ(stream->Read(head, sizeof head), sizeof head);
        EXPECT_EQ(std::string(head, sizeof head), bytes.substr(0, 10));
        EXPECT_EQ(stream->ReadRest(), bytes.substr(10));
        EXPECT_EQ(stream->Read(head, sizeof head), 0u) << "at the end";

        ASSERT_TRUE(stream->Rewind());
        const Result<std::string> capped = stream->ReadRest(bytes.size() - 1);
        ASSERT_FALSE(capped);
        EXPECT_EQ(capped.error().kind, ErrorKind::TooLarge);
        EXPECT_EQ(ReadFileBytes(input), bytes);
    }
}

// The size known at opening is read at once; a file that has changed since
// is read as it now is, and one grown past the cap still fails.
TEST(ByteStream, AFileChangedSinceItWasOpenedIsReadAsItNowIs)
{
    TempFolder folder;
    struct Case {
        const char* what;
        uint64_t newSize;  // the file is cut to this size, or grown with 'y's
        uint64_t maxBytes;
        std::optional<std::string> read;  // empty: TooLarge
    };
    const Case cases[] = {
        {"the same", 10, UINT64_MAX, "0123456789"},
        {"shorter", 4, UINT64_MAX, "0123"},
        {"emptied", 0, UINT64_MAX, ""},
        {"longer", 70010, UINT64_MAX, "0123456789" + std::string(70000, 'y')},
        {"longer than the cap", 70010, 70009, std::nullopt},
        {"as long as the cap", 70010, 70010, "0123456789" + std::string(70000, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write("changing.dat", "0123456789");
        Result<ByteStream> stream = ByteStream::OpenFile(path);
        ASSERT_TRUE(stream);
        if (c.newSize <= 10)
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.newSize)), 0);
        else
            std::ofstream(path, std::ios::app | std::ios::binary) << std::string(c.newSize - 10, 'y');
        const Result<std::string> read = stream->ReadRest(c.maxBytes);
        if (c.read) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, *c.read);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, ErrorKind::TooLarge);
        }
    }
}

TEST(CanOpenForReading, HoldsForReadableRegularFilesOnly)
{
    TempFolder folder;
    folder.Write("pay.txt", "x");
    EXPECT_TRUE(CanOpenForReading(folder.File("pay.txt")));
    EXPECT_FALSE(CanOpenForReading(folder.File("missing.txt")));
    EXPECT_FALSE(CanOpenForReading(folder.File("")));
}

}  // namespace
}  // namespace tolvane
