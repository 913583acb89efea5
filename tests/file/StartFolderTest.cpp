#include "file/StartFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace tolvane {
namespace {

using test::TempFolder;

TEST(StartFolder, TakesTheRememberedFolderThenDesktopThenDocumentsThenHome)
{
    TempFolder home;
    const std::string remembered = home.File("工资");
    const std::string file = home.Write("a.txt", "x");
    std::filesystem::create_directory(remembered);

    // Nothing but the home folder itself yet.
    EXPECT_EQ(StartFolder("", home.Path().string()), home.Path().string());
    EXPECT_EQ(StartFolder(home.File("gone"), home.Path().string()), home.Path().string());
    EXPECT_EQ(StartFolder(file, home.Path().string()), home.Path().string());  // not a folder

    std::filesystem::create_directory(home.File("Documents"));
    EXPECT_EQ(StartFolder("", home.Path().string()), home.File("Documents"));
    std::filesystem::create_directory(home.File("文档"));
    EXPECT_EQ(StartFolder("", home.Path().string() + "/"), home.File("文档"));
    std::filesystem::create_directory(home.File("桌面"));
    EXPECT_EQ(StartFolder(home.File("gone"), home.Path().string()), home.File("桌面"));

    EXPECT_EQ(StartFolder(remembered, home.Path().string()), remembered);
    EXPECT_EQ(StartFolder("", ""), "");
}

}  // namespace
}  // namespace tolvane
