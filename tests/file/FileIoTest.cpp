#include "file/FileIo.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

TEST(WriteFileAtomically, CreatesAndReplacesWithoutLeavingATempFile)
{
    TempFolder folder;
    const std::string path = folder.File("config.dat");

    EXPECT_FALSE(WriteFileAtomically(path, "first\0bytes"s));
    EXPECT_EQ(folder.Read("config.dat"), "first\0bytes"s);

    ::chmod(path.c_str(), 0600);
    EXPECT_FALSE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(folder.Read("config.dat"), "second");
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"config.dat"});

    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the replaced file's permissions are kept";

    EXPECT_FALSE(WriteFileAtomically(path, ""));
    EXPECT_EQ(folder.Read("config.dat"), "");
}

TEST(WriteFileAtomically, FailsForAMissingFolderOrAFolderPath)
{
    TempFolder folder;
    folder.Write("old.dat", "old");

    FileError missing = WriteFileAtomically(folder.File("no-such-folder/out.dat"), "new");
    EXPECT_EQ(missing.code, ENOENT);
    EXPECT_FALSE(missing.Describe().empty());

    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_EQ(WriteFileAtomically(folder.File("sub"), "new").code, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("sub")));

    EXPECT_EQ(WriteFileAtomically(folder.File("old.dat/inner"), "new").code, ENOTDIR);
    EXPECT_EQ(WriteFileAtomically("", "new").code, ENOENT);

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
    FileError error = WriteFileAtomically(folder.File("pay.DAT"), std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error.code, EFBIG);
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
    EXPECT_EQ(ReadFileBytes(folder.File("ten.bin"), nullptr, 10),
        "0123\0\x01\xFF"
        "789"s);
    EXPECT_EQ(ReadFileBytes(folder.File("empty.bin")), "");

    FileError error;
    EXPECT_FALSE(ReadFileBytes(folder.File("ten.bin"), &error, 9));
    EXPECT_EQ(error.code, EFBIG);
}

TEST(ReadFileBytes, FailsWithTheReason)
{
    TempFolder folder;
    struct Case {
        std::string path;
        uint64_t maxBytes;
        int code;
    } cases[] = {
        {folder.File("missing.dat"), UINT64_MAX, ENOENT},
        {folder.File(""), UINT64_MAX, EISDIR},
        // A device without a size is cut off by the cap instead of read forever.
        {"/dev/zero", 100000, EFBIG},
    };
    for (const auto& c : cases) {
        FileError error;
        EXPECT_FALSE(ReadFileBytes(c.path, &error, c.maxBytes)) << c.path;
        EXPECT_EQ(error.code, c.code) << c.path;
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
