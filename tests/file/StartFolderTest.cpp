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
    const std::string folder = home.PathText();
    const std::string file = home.Write("a.txt", "x");
    const std::string remembered = home.MakeFolder("工资");

    // Nothing but the home folder itself yet.
    EXPECT_EQ(StartFolder("", folder), folder);
    EXPECT_EQ(StartFolder(home.File("gone"), folder), folder);
    EXPECT_EQ(StartFolder(file, folder), folder);  // not a folder

    // The candidates are joined with '/', which Windows takes as well.
    home.MakeFolder("Documents");
    EXPECT_EQ(StartFolder("", folder), folder + "/Documents");
    home.MakeFolder("文档");
    EXPECT_EQ(StartFolder("", folder + "/"), folder + "/文档");
    home.MakeFolder("桌面");
    EXPECT_EQ(StartFolder(home.File("gone"), folder), folder + "/桌面");

    EXPECT_EQ(StartFolder(remembered, folder), remembered);
    EXPECT_EQ(StartFolder("", ""), "");
}

}  // namespace
}  // namespace tolvane
