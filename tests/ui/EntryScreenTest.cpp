#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "ShellFixture.h"
#include "app/AppSettings.h"
#include "app/UnitNumber.h"
#include "ui/picture/CPictureEx.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/shell/CTolvaneLogin.h"

namespace tolvane {
namespace {

using test::Click;
using test::ModalScript;
using EntryScreen = ShellTest;

QLineEdit& UnitField(CTolvaneLogin& login)
{
    return *login.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"));
}

TEST_F(EntryScreen, RoutesByLengthAndFifthDigit)
{
    enum class Opens {
        Menu,
        Notice,
        Error
    };
    struct Case {
        const char* number;
        Opens opens;
    };
    const Case cases[] = {
        {"100060001", Opens::Menu},
        {"100010001", Opens::Notice},
        {"100050001", Opens::Error},
        {"10006000", Opens::Error},    // eight digits
        {"1000600012", Opens::Error},  // ten digits
        {"600020001", Opens::Error},   // a 6 in the wrong place
        {"", Opens::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ApplicationValues().g_unitNumber = "999969999";
        platform.messages.clear();
        CTolvaneLogin login;
        login.show();
        UnitField(login).setText(QString::fromLatin1(c.number));

        // Whatever screen opens is recorded and closed at once.
        QString opened;
        ModalScript script;
        script.On<QDialog>([&](QDialog& child) {
            opened = QString::fromLatin1(child.metaObject()->className());
            EXPECT_FALSE(login.isVisible());
            if (auto* menu = qobject_cast<CFileMain*>(&child)) {
                EXPECT_EQ(menu->m_unitNumber, c.number);
                EXPECT_TRUE(menu->m_encryptEnabled);
            }
            child.reject();
        });
        login.OnOK();

        EXPECT_EQ(opened,
            c.opens == Opens::Menu         ? QStringLiteral("tolvane::CFileMain")
                : c.opens == Opens::Notice ? QStringLiteral("tolvane::CNotify")
                                           : QString());
        EXPECT_TRUE(login.isVisible());
        // Only a return from the menu stores the number.
        EXPECT_EQ(ApplicationValues().g_unitNumber, c.opens == Opens::Menu ? c.number : "999969999");
        if (c.opens == Opens::Error) {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].text, UnitNumberErrorText());
            EXPECT_EQ(platform.messages[0].caption, "");
            EXPECT_EQ(UnitField(login).text(), QString::fromLatin1(c.number));
        } else {
            EXPECT_TRUE(platform.messages.empty());
        }
    }
}

TEST_F(EntryScreen, FieldIsPrefilledAndTakesDigitsOnly)
{
    ApplicationValues().g_unitNumber = "123456789";
    CTolvaneLogin login;
    QLineEdit& field = UnitField(login);
    EXPECT_EQ(field.text(), QStringLiteral("123456789"));

    field.clear();
    QTest::keyClicks(&field, QStringLiteral("12a-3 4"));
    EXPECT_EQ(field.text(), QStringLiteral("1234"));
}

TEST_F(EntryScreen, EnterPressesOkAndAcceptingNeverCloses)
{
    CTolvaneLogin login;
    login.show();
    UnitField(login).setText(QStringLiteral("1"));
    QTest::keyClick(&UnitField(login), Qt::Key_Return);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(login.isVisible());
}

TEST_F(EntryScreen, BannerClickOpensThePlatformPage)
{
    CTolvaneLogin login;
    login.show();
    QTest::mouseClick(&login.Banner(), Qt::LeftButton);
    ASSERT_EQ(platform.opened.size(), 1u);
    EXPECT_EQ(platform.opened[0], PlatformPageUrl());
}

TEST_F(EntryScreen, AboutOpensWithoutHidingTheEntryScreen)
{
    CTolvaneLogin login;
    login.show();
    EXPECT_EQ(login.AboutAction().text(), QStringLiteral("关于 Tolvane(&A)..."));
    EXPECT_TRUE(login.actions().contains(&login.AboutAction()));

    bool aboutOpened = false;
    ModalScript script;
    script.On<CAboutDlg>([&](CAboutDlg& about) {
        aboutOpened = true;
        EXPECT_TRUE(login.isVisible());
        EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Tolvane"));
        Click(about, QStringLiteral("确定"));
    });
    login.AboutAction().trigger();
    EXPECT_TRUE(aboutOpened);
}

}  // namespace
}  // namespace tolvane
