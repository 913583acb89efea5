#include <gtest/gtest.h>

#include "text/GbkLiteral.h"
#include "ui/platform/FileFilter.h"
#include "ui/platform/QtText.h"

namespace tolvane {
namespace {

TEST(FileFilter, KeepsEntriesAndPatternsInQtForm)
{
    struct Case {
        const char* program;
        const char* qt;
    };
    const Case cases[] = {
        {"文件|*.DAT|", "文件 (*.DAT)"},
        {"文本文件|*.txt|Excel文件|*.xls;*.xlsx|", "文本文件 (*.txt);;Excel文件 (*.xls *.xlsx)"},
        {"全部|*.*", "全部 (*.*)"},            // no closing "|"
        {"空|;|文件|*.DAT|", "文件 (*.DAT)"},  // an entry without patterns is left out
        {"半个|", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToQtFileFilter(Utf8ToGbk(c.program)), QString::fromUtf8(c.qt)) << c.program;
}

TEST(QtText, DisplayTextHasLineBreaksWithoutCarriageReturns)
{
    EXPECT_EQ(
        ToDisplayText(GBK("加密成功！\r\n验证码为：12345")), QStringLiteral("加密成功！\n验证码为：12345"));
    EXPECT_EQ(ToDisplayText("a\rb\n\rc"), QStringLiteral("a\nb\n\nc"));
}

TEST(QtText, GbkSurvivesTheWidgetBoundary)
{
    const Text name = GBK("某某公司");
    EXPECT_EQ(FromQString(ToQString(name)), name);
}

}  // namespace
}  // namespace tolvane
