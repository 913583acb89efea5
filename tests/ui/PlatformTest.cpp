#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/platform/FileFilter.h"
#include "ui/platform/QtText.h"

namespace tolvane {
namespace {

using test::EnsureApplication;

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

// Each dialog appears centred on its owner, or on the screen when it has
// none; a box raised by a screen that was never shown lands on that
// screen's opener. Once placed, a window stays where the user put it.
TEST(WindowPlacement, CentresDialogsOnTheirOwner)
{
    test::EnsureApplication();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QDialog entry;
    entry.resize(300, 200);
    entry.show();
    EXPECT_LE((entry.geometry().center() - screenCentre).manhattanLength(), 2);

    entry.move(entry.pos() + QPoint(-40, 25));
    QApplication::processEvents();
    const QPoint ownerCentre = entry.geometry().center();
    QDialog nested(&entry);
    nested.resize(180, 120);
    entry.hide();  // an opener steps aside while its child runs
    nested.show();
    EXPECT_LE((nested.geometry().center() - ownerCentre).manhattanLength(), 2);

    QDialog neverShown(&nested);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("一条较长的提示信息"),
        QMessageBox::Ok, &neverShown);
    box.show();
    EXPECT_LE((box.geometry().center() - nested.geometry().center()).manhattanLength(), 2);

    nested.hide();
    nested.move(nested.pos() + QPoint(30, 30));
    const QPoint moved = nested.pos();
    nested.show();
    EXPECT_EQ(nested.pos(), moved);
}

TEST(QtTexts, QtsOwnDialogsSpeakChinese)
{
    test::EnsureApplication();
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(QApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
}

}  // namespace
}  // namespace tolvane
