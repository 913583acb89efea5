#include "file/PathText.h"

#include <gtest/gtest.h>

#include "file/FolderOf.h"
#include "file/OutputTarget.h"

namespace tolvane {
namespace {

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Which system a row holds for: the rules differ where Windows has drives
// and a second separator.
enum class On {
    Both,
    Posix,
    Windows
};

bool Holds(On on)
{
    return on == On::Both || (on == On::Windows) == kOnWindows;
}

TEST(PathText, Utf8TextAndPathsConvertBothWays)
{
    // "输出\工资.DAT" in UTF-8: a path of the ANSI code page would spell it
    // "è¾åº".
    const std::string utf8 = "\xE8\xBE\x93\xE5\x87\xBA/\xE5\xB7\xA5\xE8\xB5\x84.DAT";
    const std::filesystem::path path = PathFromUtf8(utf8);
    // Compared as booleans: GoogleTest here prints no char8_t strings.
    EXPECT_TRUE(path.filename().u8string() == u8"工资.DAT");
    EXPECT_TRUE(path.parent_path().u8string() == u8"输出");
    EXPECT_EQ(Utf8FromPath(path), utf8);
    EXPECT_EQ(Utf8FromPath(PathFromUtf8("")), "");
    EXPECT_EQ(Utf8FromPath(std::filesystem::path(u8"月/工资")), "\xE6\x9C\x88/\xE5\xB7\xA5\xE8\xB5\x84");
}

TEST(PathText, FoldersAndNamesSplitAtTheSystemsSeparators)
{
    struct Case {
        On on;
        std::string path;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {On::Both, "pay.DAT", ".", "pay.DAT"},
        {On::Both, "out/pay.DAT", "out", "pay.DAT"},
        {On::Both, "/pay.DAT", "/", "pay.DAT"},
        {On::Both, "/a/b/pay.DAT", "/a/b", "pay.DAT"},
        {On::Posix, "out\\pay.DAT", ".", "out\\pay.DAT"},
        {On::Posix, "C:pay.DAT", ".", "C:pay.DAT"},
        {On::Windows, "out\\pay.DAT", "out", "pay.DAT"},
        {On::Windows, "C:\\pay.DAT", "C:\\", "pay.DAT"},
        {On::Windows, "C:/a\\pay.DAT", "C:/a", "pay.DAT"},
        {On::Windows, "C:pay.DAT", "C:", "pay.DAT"},
        {On::Windows, "\\\\server\\share\\pay.DAT", "\\\\server\\share\\", "pay.DAT"},
        {On::Windows, "\\\\server\\share\\in\\pay.DAT", "\\\\server\\share\\in", "pay.DAT"},
    };
    for (const Case& c : cases) {
        if (!Holds(c.on))
            continue;
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(FolderOf(PathInFolder(c.folder, c.name)), c.folder) << c.path;
    }
    EXPECT_EQ(PathInFolder("out", "pay.DAT"), "out/pay.DAT");
    EXPECT_EQ(PathInFolder("/", "pay.DAT"), "/pay.DAT");
    if (kOnWindows) {
        EXPECT_EQ(PathInFolder("C:", "pay.DAT"), "C:pay.DAT");
        EXPECT_EQ(PathInFolder("C:\\", "pay.DAT"), "C:\\pay.DAT");
    }
}

TEST(PathText, ReservedNamesAreFoundAfterEitherSeparator)
{
    EXPECT_TRUE(HasReservedFileName("out/.tolvane.lock"));
    EXPECT_FALSE(HasReservedFileName("out/pay.DAT"));
    EXPECT_EQ(HasReservedFileName("out\\.tolvane.lock"), kOnWindows);
}

TEST(PathText, ResolvedPathsCompareWithoutCaseOnWindowsOnly)
{
    EXPECT_TRUE(SamePathText(PathFromUtf8("/a/pay.DAT"), PathFromUtf8("/a/pay.DAT")));
    EXPECT_FALSE(SamePathText(PathFromUtf8("/a/pay.DAT"), PathFromUtf8("/a/pay.dat.txt")));
    EXPECT_EQ(SamePathText(PathFromUtf8("/a/pay.DAT"), PathFromUtf8("/A/Pay.dat")), kOnWindows);
    if (kOnWindows) {
        EXPECT_TRUE(SamePathText(PathFromUtf8("C:/a/pay.DAT"), PathFromUtf8("c:\\a\\PAY.dat")));
    }
}

TEST(PathText, ABareFileNameNamesNoFolderDriveOrStream)
{
    struct Case {
        On on;
        std::string name;
        bool bare;
    };
    const Case cases[] = {
        {On::Both, "june.DAT", true},
        {On::Both, "\xE5\xB7\xA5\xE8\xB5\x84.DAT", true},
        {On::Both, "", false},
        {On::Both, ".", false},
        {On::Both, "..", false},
        {On::Both, "../up.DAT", false},
        {On::Both, "out/june.DAT", false},
        {On::Both, std::string("a\0b", 3), false},
        {On::Posix, "out\\june.DAT", true},
        {On::Posix, "june:2.DAT", true},
        {On::Windows, "out\\june.DAT", false},
        {On::Windows, "..\\up.DAT", false},
        {On::Windows, "C:june.DAT", false},
        {On::Windows, "june.DAT:hidden", false},
    };
    for (const Case& c : cases) {
        if (Holds(c.on)) {
            EXPECT_EQ(IsBareFileName(c.name), c.bare) << c.name;
        }
    }
}

}  // namespace
}  // namespace tolvane
