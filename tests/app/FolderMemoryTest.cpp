#include "app/FolderMemory.h"

#include <gtest/gtest.h>

#include "../support/FileBytes.h"
#include "../support/TempFolder.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

TEST(FolderMemory, EachKindKeepsItsFolderAcrossRuns)
{
    TempFolder dir;
    const std::string path = dir.File(FolderMemory::FileName());
    FolderMemory memory = FolderMemory::Read(path);  // none yet
    EXPECT_TRUE(memory.Get(FolderKind::Source).empty());

    memory.SetFromFile(FolderKind::Source, "/home/clerk/工资/2024-01.xlsx");
    memory.Set(FolderKind::Output, "/home/clerk/out");
    memory.SetFromFile(FolderKind::Encrypted, "/I0000.DAT");
    memory.Set(FolderKind::ErrorList, "/bad\nfolder");  // refused, a line break
    memory.SetFromFile(FolderKind::Previous, "/home/clerk/上月/I0000.DAT");
    ASSERT_TRUE(memory.Write(path));

    const FolderMemory read = FolderMemory::Read(path);
    EXPECT_EQ(read.Get(FolderKind::Source), "/home/clerk/工资");
    EXPECT_EQ(read.Get(FolderKind::Output), "/home/clerk/out");
    EXPECT_EQ(read.Get(FolderKind::Encrypted), "/");
    EXPECT_TRUE(read.Get(FolderKind::ErrorList).empty());
    EXPECT_EQ(read.Get(FolderKind::Previous), "/home/clerk/上月");
}

#ifdef _WIN32
// A path Windows wrote has '\\' between its parts, and a drive for its root.
TEST(FolderMemory, WindowsPathsGiveTheirFolder)
{
    FolderMemory memory;
    memory.SetFromFile(FolderKind::Source, "C:\\pay\\上月\\a.txt");
    memory.SetFromFile(FolderKind::Encrypted, "D:\\I0000.DAT");
    EXPECT_EQ(memory.Get(FolderKind::Source), "C:\\pay\\上月");
    EXPECT_EQ(memory.Get(FolderKind::Encrypted), "D:\\");
}
#endif

TEST(FolderMemory, ForeignLinesAndDamagedFilesRememberNothingOfThem)
{
    TempFolder dir;
    const std::string path = dir.File(FolderMemory::FileName());
    WriteAll(path, "garbage\r\nsource=/a\r\nunknown=/b\n=/c\noutput=");
    const FolderMemory memory = FolderMemory::Read(path);
    EXPECT_EQ(memory.Get(FolderKind::Source), "/a");
    EXPECT_TRUE(memory.Get(FolderKind::Output).empty());
    EXPECT_TRUE(FolderMemory::Read(dir.File("missing")).Get(FolderKind::Source).empty());
    EXPECT_TRUE(FolderMemory::Read(dir.Path().string()).Get(FolderKind::Source).empty());  // a folder
}

}  // namespace
}  // namespace tolvane
