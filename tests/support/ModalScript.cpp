#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace tolvane::test {

namespace {

constexpr int kPollMilliseconds = 5;
constexpr qint64 kStepTimeoutMilliseconds = 10000;

}  // namespace

ModalScript::ModalScript() : m_last(QApplication::activeModalWidget()) { }

ModalScript::~ModalScript() = default;

void ModalScript::Add(Step step)
{
    const bool idle = m_steps.empty();
    m_steps.push_back(std::move(step));
    if (idle) {
        m_waiting.start();
        Poll();
    }
}

void ModalScript::Poll()
{
    // A fresh single-shot timer for every poll, so a step blocked in a nested
    // exec() does not hold up the polls for the screens it opens. The timers
    // die with the script.
    QTimer::singleShot(kPollMilliseconds, this, [this] {
        if (m_steps.empty())
            return;
        if (m_waiting.elapsed() > kStepTimeoutMilliseconds) {
            ADD_FAILURE() << "the screen " << m_steps.front().name << " did not come up";
            m_steps.clear();
            for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
            return;
        }
        Poll();
        QWidget* top = QApplication::activeModalWidget();
        if (top == nullptr || top == m_last || !top->isVisible() || !m_steps.front().matches(top))
            return;
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_last = top;
        m_waiting.start();
        step.act(top);
    });
}

}  // namespace tolvane::test
