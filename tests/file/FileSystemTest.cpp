// The file layer's promises through the system's own calls: these run on
// every system the program is built for, POSIX and Win32 alike.

#include <gtest/gtest.h>

#include "file/FileIo.h"
#include "file/FilePair.h"
#include "file/FolderLock.h"
#include "file/PathText.h"
#include "file/SameFile.h"
#include "support/TempFolder.h"

namespace tolvane {
namespace {

// "工资" and "输出": names outside any ANSI code page's ASCII.
const std::string kPay = "\xE5\xB7\xA5\xE8\xB5\x84";
const std::string kOut = "\xE8\xBE\x93\xE5\x87\xBA";

struct Folder {
    test::TempFolder temp;
    std::string path = Utf8FromPath(temp.Path());
    std::string File(const std::string& name) const { return PathInFolder(path, name); }
};

TEST(FileSystem, WritesReplacesAndReadsFilesOfUtf8Names)
{
    Folder folder;
    const std::string out = folder.File(kOut);
    std::filesystem::create_directory(PathFromUtf8(out));
    const std::string file = PathInFolder(out, kPay + ".DAT");
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, "second"));
    EXPECT_EQ(ReadFileBytes(file), std::string("second"));
    // Neither a temporary file nor the lock file stays behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(out)))
        names.push_back(Utf8FromPath(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string> {kPay + ".DAT"});
    EXPECT_TRUE(std::filesystem::exists(folder.temp.Path() / std::filesystem::path(u8"输出") / u8"工资.DAT"));
}

TEST(FileSystem, ReplacesAPairAndReadsWhatItWrote)
{
    Folder folder;
    const std::string main = folder.File(kPay + ".DAT");
    const std::string companion = folder.File(kPay + ".txt");
    ASSERT_TRUE(WriteFileAtomically(companion, "stale"));
    const PairWrite written = ReplaceFilePair(main, "main", companion, "form");
    ASSERT_TRUE(written.status);
    EXPECT_TRUE(written.mainPlaced && written.companionPlaced);
    EXPECT_EQ(ReadFileBytes(main), std::string("main"));
    EXPECT_EQ(ReadFileBytes(companion), std::string("form"));
}

TEST(FileSystem, ReadingRefusesFoldersAndMissingFiles)
{
    Folder folder;
    const Result<std::string> ofFolder = ReadFileBytes(folder.path);
    ASSERT_FALSE(ofFolder);
    EXPECT_EQ(ofFolder.error().code, EISDIR);
    const Result<std::string> missing = ReadFileBytes(folder.File("none.txt"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    ASSERT_TRUE(WriteFileAtomically(folder.File("big.txt"), "12345"));
    const Result<std::string> capped = ReadFileBytes(folder.File("big.txt"), 4);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().kind, ErrorKind::TooLarge);
    Result<ByteStream> stream = ByteStream::OpenFile(folder.File("big.txt"));
    ASSERT_TRUE(stream);
    char two[2] = {};
    ASSERT_EQ(stream->Read(two, 2), size_t {2});
    ASSERT_TRUE(stream->Rewind());
    EXPECT_EQ(stream->ReadRest(), std::string("12345"));
}

TEST(FileSystem, TheFolderLockKeepsOutASecondWriterAndGoesWithItsHolder)
{
    Folder folder;
    const std::string lockPath = folder.File(kFolderLockName);
    {
        FolderLock held(folder.path);
        ASSERT_TRUE(held.Status());
        ASSERT_TRUE(held.Held());
        FolderLock second(folder.path, std::chrono::milliseconds(50));
        ASSERT_FALSE(second.Status());
        EXPECT_EQ(second.Status().error().kind, ErrorKind::FolderBusy);

        ASSERT_TRUE(held.Note(".tolvane-AAAAAAAA.tmp"));
        ASSERT_TRUE(held.Note(".tolvane-BBBBBBBB.tmp"));
        EXPECT_EQ(
            held.Noted(), (std::vector<std::string> {".tolvane-AAAAAAAA.tmp", ".tolvane-BBBBBBBB.tmp"}));
        held.Forget();
        EXPECT_TRUE(held.Noted().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(lockPath)));
    FolderLock after(folder.path, std::chrono::milliseconds(50));
    EXPECT_TRUE(after.Status());
}

TEST(FileSystem, ALockFolderInTheWayIsSaidSo)
{
    Folder folder;
    std::filesystem::create_directory(PathFromUtf8(folder.File(kFolderLockName)));
    FolderLock lock(folder.path, std::chrono::milliseconds(50));
    ASSERT_FALSE(lock.Status());
    EXPECT_EQ(lock.Status().error().kind, ErrorKind::LockInTheWay);
    EXPECT_EQ(lock.Status().error().code, EISDIR);
}

TEST(FileSystem, SameFileIsToldByIdentityAndBySpelling)
{
    Folder folder;
    const std::string file = folder.File(kPay + ".txt");
    ASSERT_TRUE(WriteFileAtomically(file, "x"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("other.txt"), "y"));
    EXPECT_TRUE(WouldReplace(file, file));
    EXPECT_TRUE(WouldReplace(PathInFolder(PathInFolder(folder.path, "."), kPay + ".txt"), file));
    EXPECT_FALSE(WouldReplace(folder.File("other.txt"), file));
    EXPECT_FALSE(WouldReplace(file, folder.File("missing.txt")));
    // A file not there yet replaces none.
    EXPECT_FALSE(WouldReplace(folder.File("new.txt"), file));
    if (IsPathSeparator('\\')) {
        EXPECT_TRUE(WouldReplace(folder.File("OTHER.TXT"), folder.File("other.txt")));
    }
}

}  // namespace
}  // namespace tolvane
