#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ShellFixture.h"
#include "app/AppSettings.h"
#include "app/UnitNumber.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/platform/QtText.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using test::ButtonNamed;
using test::Click;
using test::ModalScript;
using MenuScreens = ShellTest;

TEST_F(MenuScreens, EncryptButtonFollowsTheFlag)
{
    for (int flag : {0, 1, 7}) {
        CFileMain menu;
        menu.m_encryptEnabled = flag;
        menu.show();
        EXPECT_EQ(ButtonNamed(menu, QStringLiteral("加密"))->isEnabled(), flag != 0) << flag;
        EXPECT_TRUE(ButtonNamed(menu, QStringLiteral("验证"))->isEnabled());
    }
}

TEST_F(MenuScreens, FunctionsOpenFreshWhileTheMenuStepsAside)
{
    CFileMain menu;
    menu.m_encryptEnabled = true;
    menu.m_unitNumber = "123468789";
    menu.show();

    ModalScript script;
    script.On<CTolvaneDlg>([&](CTolvaneDlg& input) {
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(input.m_unitNumber, "123468789");
        input.reject();
    });
    script.On<CFileVerify>([&](CFileVerify& verify) {
        EXPECT_FALSE(menu.isVisible());
        verify.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->setText(QStringLiteral("999999999"));
        verify.findChild<QLineEdit*>(QStringLiteral("verifyCodeEdit"))->setText(QStringLiteral("12345"));
        verify.reject();
    });
    // Typed values are gone: the screen opens empty, even after a file was
    // written in this run, which it offers by a button instead.
    script.On<CFileVerify>([&](CFileVerify& verify) {
        EXPECT_TRUE(verify.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->text().isEmpty());
        EXPECT_TRUE(verify.findChild<QLineEdit*>(QStringLiteral("verifyCodeEdit"))->text().isEmpty());
        EXPECT_TRUE(verify.findChild<QLineEdit*>(QStringLiteral("filePathEdit"))->text().isEmpty());
        EXPECT_TRUE(verify.m_unitNumber.empty());
        EXPECT_FALSE(ButtonNamed(verify, QStringLiteral("验证"))->isEnabled());
        verify.reject();
    });
    Click(menu, QStringLiteral("加密"));
    EXPECT_TRUE(menu.isVisible());
    Click(menu, QStringLiteral("验证"));
    ApplicationValues().g_lastWrittenFile = "/data/out/I00001234ZIRA050120240000.DAT";
    Click(menu, QStringLiteral("验证"));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(menu.isVisible());
}

// The About box opens from the menu too, over it: the menu stays where it is.
TEST_F(MenuScreens, AboutOpensOverTheMenu)
{
    CFileMain menu;
    menu.show();
    ModalScript script;
    script.On<CAboutDlg>([&](CAboutDlg& about) {
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Tolvane"));
        about.accept();
    });
    Click(menu, QStringLiteral("关于"));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(MenuScreens, MenuClosesByEscapeOnly)
{
    CFileMain menu;
    menu.m_encryptEnabled = true;
    menu.show();
    ModalScript script;
    script.On<CTolvaneDlg>([](CTolvaneDlg& input) { input.reject(); });
    // Enter does not press a function button.
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(script.Finished());
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MenuScreens, NoticeShowsItsTextAndOffersTheDownloadPage)
{
    CNotify notice;
    notice.show();
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("提示"));
    const QString text = notice.findChild<QLabel*>(QStringLiteral("noticeLabel"))->text();
    EXPECT_EQ(text, ToQString(NoticeText()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("        我行")));

    Click(notice, QStringLiteral("下载"));
    Click(notice, QStringLiteral("下载"));
    EXPECT_EQ(platform.opened, (std::vector<std::string> {DownloadPageUrl(), DownloadPageUrl()}));
    EXPECT_TRUE(notice.isVisible());

    EXPECT_FALSE(ButtonNamed(notice, QStringLiteral("返回"))->isDefault());
    Click(notice, QStringLiteral("返回"));
    EXPECT_FALSE(notice.isVisible());
}

}  // namespace
}  // namespace tolvane
