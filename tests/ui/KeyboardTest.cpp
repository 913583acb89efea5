#include <functional>
#include <map>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ShellFixture.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/shell/CTolvaneLogin.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using Keyboard = ShellTest;

struct Screen {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* defaultButton;  // object name; empty: Enter presses nothing
};

template <class Dialog> std::function<std::unique_ptr<QDialog>()> Make()
{
    return [] { return std::make_unique<Dialog>(); };
}

std::vector<Screen> Screens()
{
    static ExcelSetting setting;
    return {
        {"entry", Make<CTolvaneLogin>(), "okButton"},
        {"menu", Make<CFileMain>(), ""},
        {"notice", Make<CNotify>(), ""},
        {"about", Make<CAboutDlg>(), "okButton"},
        {"encryption", Make<CTolvaneDlg>(), "runButton"},
        {"check", Make<CTolvaneCheck>(), "encryptButton"},
        {"verification", Make<CFileVerify>(), "verifyButton"},
        {"workbook columns", [] { return std::make_unique<CExcelSetting>(setting); }, "okButton"},
    };
}

// Presses `key` on each push button of the screen in turn (the handlers are
// cut off, so only the routing of the key is seen) and returns, per focused
// button, the buttons that clicked.
std::map<QString, QStringList> ClicksPerFocus(
    QDialog& screen, Qt::Key key, bool defaultEnabled, const char* defaultName)
{
    const QList<QPushButton*> buttons = screen.findChildren<QPushButton*>();
    QStringList clicked;
    for (QPushButton* button : buttons) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        button->setEnabled(button->objectName() != QLatin1String(defaultName) || defaultEnabled);
        QObject::connect(
            button, &QPushButton::clicked, [&clicked, button] { clicked << button->objectName(); });
    }
    std::map<QString, QStringList> result;
    for (QPushButton* button : buttons) {
        // A button with a menu opens it, and the menu waits for a choice.
        if (!button->isEnabled() || button->menu())
            continue;
        clicked.clear();
        button->setFocus();
        QTest::keyClick(button, key);
        result[button->objectName()] = clicked;
    }
    for (QPushButton* button : buttons)
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    return result;
}

// Enter as on Windows: a focused push button answers it itself, the
// screen's default one too.
TEST_F(Keyboard, EnterPressesTheFocusedButton)
{
    for (const Screen& screen : Screens()) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto dialog = screen.make();
            dialog->show();
            for (const auto& [focused, clicked] : ClicksPerFocus(*dialog, key, true, screen.defaultButton))
                EXPECT_EQ(clicked.join(u' ').toStdString(), focused.toStdString()) << screen.name;
        }
    }
}

// Enter in a field presses the screen's default button, also after the
// focus has been on another button ("重置" must not answer it), and nothing
// while the default is disabled.
TEST_F(Keyboard, EnterInAFieldPressesTheDefaultButton)
{
    for (const Screen& screen : Screens()) {
        auto dialog = screen.make();
        dialog->show();
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        if (fields.isEmpty())
            continue;
        QLineEdit* field = fields.front();
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        QStringList clicked;
        for (QPushButton* button : buttons) {
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            QObject::connect(
                button, &QPushButton::clicked, [&clicked, button] { clicked << button->objectName(); });
        }
        const QString name = QString::fromLatin1(screen.defaultButton);
        const QPushButton* defaultButton = dialog->findChild<QPushButton*>(name);
        for (QPushButton* button : buttons) {
            if (!button->isEnabled() || button->menu())
                continue;
            clicked.clear();
            button->setFocus();
            field->setFocus();
            const bool answers = defaultButton != nullptr && defaultButton->isEnabled();
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(clicked.join(u' ').toStdString(), answers ? name.toStdString() : std::string())
                << screen.name << ", " << field->objectName().toStdString() << " after "
                << button->objectName().toStdString();
        }
        for (QPushButton* button : buttons)
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    }
}

TEST_F(Keyboard, SpacePressesTheFocusedButton)
{
    for (const Screen& screen : Screens()) {
        auto dialog = screen.make();
        dialog->show();
        for (const auto& [focused, clicked] :
            ClicksPerFocus(*dialog, Qt::Key_Space, true, screen.defaultButton))
            EXPECT_EQ(clicked.join(u' ').toStdString(), focused.toStdString()) << screen.name;
    }
}

// Tab walks each screen in the order of its layout, read-only fields included.
TEST_F(Keyboard, TabFollowsTheLayout)
{
    const std::map<std::string, std::vector<const char*>> orders {
        {"entry", {"unitNumberEdit", "okButton", "quitButton"}},
        {"encryption",
            {"unitNumberEdit", "unitNameEdit", "srcPathEdit", "openButton", "outPathEdit", "saveButton",
                "outNameEdit", "expectCountEdit", "expectTotalEdit", "runButton", "resetButton",
                "sampleButton"}},
        {"check",
            {"unitNoEdit", "totalEdit", "recordCountEdit", "messageEdit", "allButton", "errorsButton",
                "warningsButton", "exportButton", "recordsView", "copyCodeButton", "openFolderButton",
                "compareButton", "printButton", "encryptButton", "cancelButton"}},
        {"verification",
            {"unitNumberEdit", "verifyCodeEdit", "filePathEdit", "openButton", "verifyButton",
                "contentsButton", "cancelButton"}},
        {"workbook columns", {"sheetNameEdit", "accountColEdit", "nameColEdit", "amountColEdit", "okButton"}},
    };
    for (const Screen& screen : Screens()) {
        const auto order = orders.find(screen.name);
        if (order == orders.end())
            continue;
        auto dialog = screen.make();
        dialog->show();
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            widget->setEnabled(true);
        QWidget* start = dialog->findChild<QWidget*>(QLatin1String(order->second.front()));
        ASSERT_NE(start, nullptr) << screen.name;
        QStringList walked;
        QWidget* widget = start;
        do {
            if (widget->isVisibleTo(dialog.get()) && (widget->focusPolicy() & Qt::TabFocus) &&
                !widget->objectName().startsWith(QLatin1String("qt_")))
                walked << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != start && walked.size() < 40);
        // Widgets that appear only later (the written files of the check
        // screen) are left out until then.
        QStringList expected;
        for (const char* name : order->second) {
            if (dialog->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(dialog.get()))
                expected << QLatin1String(name);
        }
        EXPECT_EQ(walked.mid(0, expected.size()).join(u' ').toStdString(), expected.join(u' ').toStdString())
            << screen.name;
    }
}

}  // namespace
}  // namespace tolvane
