#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempFolder.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// The installed launcher, run from a copy of the installed layout with a
// stand-in program that notes where and with what it was started.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP()
            << "the launcher is a shell script for Linux; Windows starts the desktop through its own program";
#endif
        fs::create_directories(folder.Path() / "usr/bin");
        fs::create_directories(folder.Path() / "usr/share/tolvane");
        fs::create_directories(folder.Path() / "data/tolvane");
        fs::copy_file(TOLVANE_LAUNCHER, folder.File("usr/bin/tolvane-desktop"));
        folder.Write("usr/bin/tolvane", "#!/bin/sh\npwd > \"$STARTED\"\necho \"$@\" >> \"$STARTED\"\n");
        fs::permissions(folder.File("usr/bin/tolvane"), fs::perms::owner_exec, fs::perm_options::add);
        folder.Write("usr/share/tolvane/bank.dat", "622888\n621700\n");
        folder.Write("usr/share/tolvane/demo.zip", "PK new");
    }

    int Run()
    {
        const std::string command = "XDG_DATA_HOME='" + folder.File("data") + "' STARTED='" +
            folder.File("started") + "' sh '" + folder.File("usr/bin/tolvane-desktop") + "' --flag";
        return std::system(command.c_str());
    }

    std::string Home(const char* name) const
    {
        return folder.Read(std::string("data/tolvane/") + name);
    }

    test::TempFolder folder;
};

TEST_F(Launcher, RefreshesTheSuppliedFilesByContentAndKeepsTheSettings)
{
    // The user's copies: an outdated bank.dat dated after the installed one,
    // a demo.zip that is already right, and the program's own settings.
    folder.Write("data/tolvane/bank.dat", "622888\n");
    folder.Write("data/tolvane/demo.zip", "PK new");
    folder.Write("data/tolvane/config.dat", "settings");
    const auto future =
        fs::last_write_time(folder.File("usr/share/tolvane/bank.dat")) + std::chrono::hours(24);
    fs::last_write_time(folder.File("data/tolvane/bank.dat"), future);

    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Home("bank.dat"), "622888\n621700\n");
    EXPECT_EQ(Home("demo.zip"), "PK new");
    EXPECT_EQ(Home("config.dat"), "settings");
    EXPECT_EQ(folder.Read("started"), folder.File("data/tolvane") + "\n--flag\n");
}

TEST_F(Launcher, FirstStartMakesTheUsersFolder)
{
    fs::remove_all(folder.Path() / "data");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Home("bank.dat"), "622888\n621700\n");
    EXPECT_EQ(Home("demo.zip"), "PK new");
    EXPECT_FALSE(fs::exists(folder.File("data/tolvane/config.dat")));
}

}  // namespace
}  // namespace tolvane
