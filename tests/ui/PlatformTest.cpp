#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "support/ModalScript.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/platform/FileFilter.h"
#include "ui/platform/PathMessageBox.h"
#include "ui/platform/PrintPreview.h"
#include "ui/platform/QtDialogs.h"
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
    // The context menu of every text field.
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text().section(u'\t', 0, 0);  // the shortcut follows a tab
    EXPECT_TRUE(items.contains(QStringLiteral("全选"))) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("复制(&C)"))) << items.join(u' ').toStdString();
    // File types and dates in the file dialog come from the locale.
    EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
        QStringLiteral("纯文本文档"));
}

// What the desktop's boxes and dialogs are asked to show: GBK texts, plain
// text only, the save dialog in the proposed folder with the proposed name.
TEST(QtDialogs, ShowWhatTheScreensAsk)
{
    test::EnsureApplication();
    const auto box = MakeMessageBox(nullptr, GBK("<b>路径</b>\r\n第二行"), Text());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_EQ(box->text(), QStringLiteral("<b>路径</b>\n第二行"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);

    // A path the desktop could not open: on its own line, whole, and selectable.
    // A path the desktop could not open: on its own line, whole, with the
    // system's separators, and selectable.
    const auto pathBox = MakePathMessageBox(
        nullptr, GBK("未能打开所在文件夹，请自行打开："), "/home/clerk/代发 2024", GBK("提示"));
#ifdef _WIN32
    EXPECT_EQ(pathBox->text(), QStringLiteral("未能打开所在文件夹，请自行打开：\n\\home\\clerk\\代发 2024"));
#else
    EXPECT_EQ(pathBox->text(), QStringLiteral("未能打开所在文件夹，请自行打开：\n/home/clerk/代发 2024"));
#endif
    EXPECT_EQ(pathBox->windowTitle(), QStringLiteral("提示"));
    EXPECT_TRUE(pathBox->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The dialogs start in the folder asked for, whichever separators its path has.
    const test::TempFolder temp;
    const QString folder = QDir::fromNativeSeparators(QString::fromStdString(temp.File("")));
    const QString shownFolder = QDir::cleanPath(folder);
    for (const QString& given : {folder, QDir::toNativeSeparators(folder)}) {
        SCOPED_TRACE(given.toStdString());
        const auto save = MakeSaveFileDialog(nullptr,
            {GBK("保存代发文件样例及说明文档"), PathFromQString(given + QStringLiteral("demo.zip")),
                GBK("zip压缩文件|*.zip|")});
        EXPECT_EQ(save->windowTitle(), QStringLiteral("保存代发文件样例及说明文档"));
        EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(save->directory().absolutePath(), shownFolder);
        EXPECT_EQ(save->selectedFiles(), QStringList {shownFolder + QStringLiteral("/demo.zip")});
        EXPECT_EQ(save->nameFilters(), QStringList {QStringLiteral("zip压缩文件 (*.zip)")});

        const auto open = MakeOpenFileDialog(nullptr, {GBK("txt文件|*.txt|"), PathFromQString(given)});
        EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(open->directory().absolutePath(), shownFolder);

        const auto chosen = MakeFolderDialog(nullptr, GBK("请选择需要打包的目录："), PathFromQString(given));
        EXPECT_EQ(chosen->windowTitle(), QStringLiteral("请选择需要打包的目录："));
        EXPECT_EQ(chosen->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(chosen->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(chosen->directory().absolutePath(), shownFolder);
    }
}

// A question whose "确定" may do harm: Enter and Escape both choose "取消".
TEST(QtDialogs, QuestionsCancelUnlessOkIsChosen)
{
    test::EnsureApplication();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const auto box = MakeQuestionBox(nullptr, GBK("确定要再次加密吗？"), GBK("提示"));
        ASSERT_NE(box->button(QMessageBox::Cancel), nullptr);
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        box->show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box.get(), &press);
        EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Cancel)) << key;
        EXPECT_FALSE(box->isVisible()) << key;
    }
}

// The print preview comes from its module, which the program finds beside
// itself: the preview carries its title and has the document painted on A4.
TEST(PrintPreview, ComesFromTheModuleBesideTheProgram)
{
    test::EnsureApplication();
    PreviewPrintFunction* preview = LoadPreviewPrint(QStringLiteral(TOLVANE_PRINT_MODULE_DIR));
    ASSERT_NE(preview, nullptr);

    QString shownTitle;
    QString proposedFile;
    test::ModalScript script;
    script.On<QDialog>([&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        // The file name the print dialog offers for a print to PDF.
        if (auto* shown = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
#ifdef _WIN32
            // Windows's print dialog is the system's own, without Qt's fields.
            proposedFile = shown->printer()->outputFileName();
#else
            QPrintDialog print(shown->printer(), shown);
            if (auto* name = print.findChild<QLineEdit*>(QStringLiteral("filename")))
                proposedFile = name->text();
#endif
        }
        dialog.reject();
    });
    int paints = 0;
    QPageSize::PageSizeId pageSize = QPageSize::Custom;
    const QString pdfPath = QStringLiteral("/home/clerk/代发/I00001234ZIRA050320240907.pdf");
    preview(nullptr, QStringLiteral("柜台代发业务申请单"), pdfPath, [&](QPagedPaintDevice& device) {
        ++paints;
        pageSize = device.pageLayout().pageSize().id();
    });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(shownTitle, QStringLiteral("柜台代发业务申请单"));
    EXPECT_EQ(proposedFile, pdfPath);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(pageSize, QPageSize::A4);

    // A folder without the module gives none.
    const test::TempFolder empty;
    EXPECT_EQ(LoadPreviewPrint(QString::fromStdString(empty.Path().string())), nullptr);
}

}  // namespace
}  // namespace tolvane
