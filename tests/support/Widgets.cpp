#include "support/Widgets.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/platform/DesktopSetup.h"

namespace tolvane::test {

void EnsureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tolvane-test";
    static char* argv[] = {name, nullptr};
#ifdef _WIN32
    // wine keeps the host's QT_ variables from Windows programs, so the
    // offscreen platform the test runner asks for is named here as well.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Kept for the whole program: the widgets of every test need it. Set up
    // as the program sets itself up, so tests see its screens.
    static QApplication* application = new QApplication(argc, argv);
    PrepareDesktop(*application);
}

QPushButton* ButtonNamed(const QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void Click(const QWidget& dialog, const QString& text)
{
    QPushButton* button = ButtonNamed(dialog, text);
    ASSERT_NE(button, nullptr) << "no button " << text.toStdString();
    ASSERT_TRUE(button->isEnabled()) << "button " << text.toStdString() << " is disabled";
    button->click();
}

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace tolvane::test
