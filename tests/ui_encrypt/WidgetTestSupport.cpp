#include "WidgetTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <random>

#include "ui/platform/DesktopSetup.h"

namespace tolvane::test {

void EnsureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_ui_encrypt";
    static char* argv[] = {name, nullptr};
    // Kept for the whole program: widgets of every test need it.
    static QApplication* application = new QApplication(argc, argv);
    // Set up as the program sets itself up, so tests see its screens.
    PrepareDesktop(*application);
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

namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kStepTimeoutPolls = 1000;  // five seconds for a screen to come up

}  // namespace

ModalScript::ModalScript() : m_last(QApplication::activeModalWidget()) { }

ModalScript::~ModalScript() = default;

ModalScript& ModalScript::Then(Step step)
{
    const bool idle = m_steps.empty();
    m_steps.push_back(std::move(step));
    if (idle)
        Poll();
    return *this;
}

void ModalScript::Poll()
{
    // A fresh single-shot timer for every poll, so a step blocked in a nested
    // exec() does not hold up the polls for the screens it opens.
    QTimer::singleShot(kPollMilliseconds, this, [this] {
        if (m_steps.empty())
            return;
        Poll();
        QWidget* top = QApplication::activeModalWidget();
        if (top && top != m_last && top->isVisible()) {
            m_last = top;
            m_waited = 0;
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(top);
            return;
        }
        if (++m_waited > kStepTimeoutPolls) {
            ADD_FAILURE() << "a modal screen the script waits for never came up";
            m_steps.clear();
            for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
        }
    });
}

}  // namespace tolvane::test
