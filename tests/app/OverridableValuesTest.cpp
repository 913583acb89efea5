#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppSettings.h"
#include "app/KeyText.h"

namespace tolvane {
namespace {

TEST(KeyText, IsTheDefaultUnlessTheEnvironmentGivesOne)
{
    EXPECT_EQ(KeyTextFor(nullptr), "mornglade");
    EXPECT_EQ(KeyTextFor(""), "mornglade");
    EXPECT_EQ(KeyTextFor("another key"), "another key");

    EXPECT_EQ(FixedKeyText(), KeyTextFor(std::getenv("TOLVANE_KEY_TEXT")));
    EXPECT_EQ(&FixedKeyText(), &FixedKeyText());
}

TEST(PageUrl, OnlyAWebAddressReplacesTheDefault)
{
    const std::string fallback = "https://payroll.example.com/";
    struct {
        const char* value;
        std::string url;
    } cases[] = {
        {nullptr, fallback},
        {"", fallback},
        {"https://bank.example.net/payroll", "https://bank.example.net/payroll"},
        {"HTTP://bank.example.net/", "HTTP://bank.example.net/"},
        {"file:///etc/passwd", fallback},
        {"C:\\Windows\\System32\\calc.exe", fallback},
        {"javascript:alert(1)", fallback},
        {"https:", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageUrlFor(c.value, fallback), c.url) << (c.value ? c.value : "(unset)");
}

TEST(PageUrl, BothPagesHaveWebAddresses)
{
    EXPECT_EQ(
        PlatformPageUrl(), PageUrlFor(std::getenv("TOLVANE_PLATFORM_URL"), "https://payroll.example.com/"));
    EXPECT_EQ(DownloadPageUrl(),
        PageUrlFor(std::getenv("TOLVANE_DOWNLOAD_URL"), "https://www.example.com/tolvane/download"));
}

}  // namespace
}  // namespace tolvane
