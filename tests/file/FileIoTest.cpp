#include "file/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "file/FilePair.h"
#include "file/FolderLock.h"
#include "file/OutputTarget.h"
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

#ifndef _WIN32
    ::chmod(path.c_str(), 0600);
#endif
    EXPECT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(folder.Read("config.dat"), "second");
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"config.dat"});

#ifndef _WIN32
    // Windows files keep access lists, not these mode bits.
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the replaced file's permissions are kept";
#endif

    EXPECT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(folder.Read("config.dat"), "");
}

// What a killed writer left is removed by the next write into the folder, as
// its lock file lists it; anything that only looks like it stays, named like
// ours or not.
TEST(WriteFileAtomically, RemovesOnlyTheTemporaryFilesOfKilledWriters)
{
    TempFolder folder;
    folder.Write(".tolvane-Ab3dEf9H.tmp", "complete payroll file of a killed writer");
    const std::vector<std::string> kept = {
        ".tolvane-Ab3dEf9.tmp",    // a character short
        ".tolvane-Ab3dEf9HI.tmp",  // one too many
        ".tolvane-Ab3d-f9H.tmp",   // not of the alphabet
        ".tolvane-Ab3dEf9J.tmpx", "x.tolvane-Ab3dEf9H.tmp", "pay.DAT.rQ5WVC",
        ".tolvane-Unlisted.tmp",  // the user's own, named like ours
    };
    for (const std::string& name : kept)
        folder.Write(name, "the user's");
    std::filesystem::create_directory(folder.File(".tolvane-Folder00.tmp"));
#ifndef _WIN32
    // Windows makes links only for administrators.
    std::filesystem::create_symlink("pay.DAT.rQ5WVC", folder.File(".tolvane-SymLink0.tmp"));
#endif
    // The killed writer's list, with every name above on it but the user's
    // own, and the name it was about to make when it died.
    std::string listed = ".tolvane-Ab3dEf9H.tmp\n.tolvane-NotMade0.tmp\n../escaped.tmp\n";
    for (const std::string& name : kept)
        if (name != ".tolvane-Unlisted.tmp")
            listed += name + "\n";
    folder.Write(kFolderLockName, listed + ".tolvane-Folder00.tmp\n.tolvane-SymLink0.tmp\n.tolvane-Unlisted");

    ASSERT_TRUE(WriteFileAtomically(folder.File("config.dat"), "new"));

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".tolvane-Folder00.tmp", "config.dat"});
#ifndef _WIN32
    expected.push_back(".tolvane-SymLink0.tmp");
#endif
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(folder.Read("pay.DAT.rQ5WVC"), "the user's");

    // With no list nothing goes, whatever its name.
    ASSERT_TRUE(WriteFileAtomically(folder.File("config.dat"), "newer"));
    EXPECT_EQ(folder.Entries(), expected);
}

// The names the writers keep for themselves are never outputs: the next
// write into the folder would take such a file for its own.
TEST(WriteFileAtomically, RefusesTheNamesTheWritersKeep)
{
    TempFolder folder;
    for (const char* name : {kFolderLockName, ".tolvane-ABCDEFGH.tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsReservedFileName(name));
        const Result<void> written = WriteFileAtomically(folder.File(name), "payroll");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, ErrorKind::ReservedName);
        const PairWrite pair = ReplaceFilePair(folder.File("pay.DAT"), "dat", folder.File(name), "form");
        ASSERT_FALSE(pair.status);
        EXPECT_EQ(pair.status.error().kind, ErrorKind::ReservedName);
        EXPECT_EQ(pair.failedPath, folder.File(name));
    }
    EXPECT_TRUE(folder.Entries().empty());
    for (const char* name : {".tolvane.lock.txt", "tolvane.lock", ".tolvane-ABCDEFG.tmp", "x/.tolvane.lockx"})
        EXPECT_FALSE(HasReservedFileName(name)) << name;
    EXPECT_TRUE(HasReservedFileName("out/.tolvane.lock"));
}

#ifndef _WIN32
// The other program is a forked child here.
// Another program's lock is waited for a while, then the write fails and
// says so; the lock is held by a child process, as another program would.
TEST(FolderLock, WaitsForAnotherProgramOnlySoLong)
{
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock held(folder.Path().string());
        const char byte = held.Held() ? 'y' : 'n';
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');

    const auto start = std::chrono::steady_clock::now();
    const FolderLock waiting(folder.Path().string(), std::chrono::milliseconds(200));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(waiting.Held());
    ASSERT_FALSE(waiting.Status());
    EXPECT_EQ(waiting.Status().error().kind, ErrorKind::FolderBusy);
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(3));

    // Once the other program is gone the lock is free again.
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const FolderLock after(folder.Path().string(), std::chrono::milliseconds(200));
    EXPECT_TRUE(after.Held());
    EXPECT_TRUE(after.Status());
}

// Something other than a file at the lock path is told as what it is, not
// as a fault of the file being written, and is left as it was.
#endif

TEST(FolderLock, AFolderOrAFifoAtTheLockPathIsSaidSo)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        int code;
    } const cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, EISDIR},
#ifndef _WIN32
        // Windows has no FIFOs in folders, and makes links only for administrators.
        {"fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, ENXIO},
        {"link", [](const std::string& path) { std::filesystem::create_symlink("elsewhere", path); }, 0},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder.File(kFolderLockName));
        const Result<void> written = WriteFileAtomically(folder.File("config.dat"), "new");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, ErrorKind::LockInTheWay);
        EXPECT_EQ(written.error().code, c.code);
        EXPECT_EQ(folder.Entries(), std::vector<std::string> {kFolderLockName});
    }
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

#ifdef _WIN32
    constexpr int kUnderAFile = ENOENT;  // Windows finds no such path
#else
    constexpr int kUnderAFile = ENOTDIR;
#endif
    EXPECT_EQ(WriteFileAtomically(folder.File("old.dat/inner"), "new").error().code, kUnderAFile);
    EXPECT_EQ(WriteFileAtomically("", "new").error().code, ENOENT);

    EXPECT_EQ(folder.Read("old.dat"), "old");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string> {"old.dat", "sub"}));
}

#ifndef _WIN32
// Windows has no file-size limit to make a write fail halfway.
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
#endif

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
            std::filesystem::resize_file(PathFromUtf8(path), c.newSize);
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
