#include "ui/platform/DesktopSetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include "ui/platform/EnterKeyRouting.h"
#include "ui/platform/PlainButtonsStyle.h"
#include "ui/platform/QtChineseTexts.h"
#include "ui/platform/SystemFonts.h"
#include "ui/platform/WindowPlacement.h"

namespace tolvane {

void PrepareDesktop(QApplication& application)
{
    // Qt's translations follow the locale; a clerk's desktop may well run in
    // English or "C", and the program is Chinese in any case.
    // Qt's own folder holds them where Qt is a system package; a program that
    // ships its Qt (Windows) has them in "translations" beside itself.
    auto* qtTexts = new QTranslator(&application);
    if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qtTexts->load(QStringLiteral("qtbase_zh_CN"),
            QApplication::applicationDirPath() + QStringLiteral("/translations")))
        QApplication::installTranslator(qtTexts);
    // Installed last, so it is asked first; it answers only what Qt's file lacks.
    QApplication::installTranslator(new QtChineseTexts(&application));
    // The same for what Qt takes from the locale: the file dialog's dates and
    // its file types ("纯文本文档", not "plain text document").
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QApplication::setStyle(new PlainButtonsStyle);
    QApplication::setFont(InterfaceFont());
    // Fields the clerk cannot change look like it: they take the window's
    // colour, as the read-only fields of Windows programs do.
    application.setStyleSheet(QStringLiteral(
        "QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"] { background: palette(window); }"));
    application.installEventFilter(new WindowPlacement(&application));
    application.installEventFilter(new EnterKeyRouting(&application));
}

QFont InterfaceFont()
{
    QFont font(InterfaceFontFamily(), 10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void SetTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace tolvane
