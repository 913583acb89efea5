#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/platform/DesktopSetup.h"

// One QApplication for the whole test program.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "tolvane";
    static char* argv[] = {name, nullptr};
    // Set up as the program sets itself up, so tests see its screens.
    static auto* application = [] {
        auto* made = new QApplication(argc, argv);
        tolvane::PrepareDesktop(*made);
        return made;
    }();
    (void)application;
}

// The push button of `dialog` that shows `text` (null when there is none).
inline QPushButton* ButtonNamed(const QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

inline void Click(const QWidget& dialog, const QString& text)
{
    QPushButton* button = ButtonNamed(dialog, text);
    ASSERT_NE(button, nullptr) << "no button " << text.toStdString();
    ASSERT_TRUE(button->isEnabled()) << "button " << text.toStdString() << " is disabled";
    button->click();
}

// Drives nested modal screens: each step waits until a modal dialog of its
// type is the active one, then acts on it. Steps run from fresh single-shot
// timers, so a step whose action opens another modal dialog does not stop
// the next step from running inside that dialog's loop. A screen that never
// shows up fails the test and every open modal dialog is rejected, so the
// test cannot hang.
class ModalScript {
public:
    template <class Dialog> ModalScript& On(std::function<void(Dialog&)> action)
    {
        m_steps.push_back({[](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
            [action](QWidget* w) { action(*qobject_cast<Dialog*>(w)); },
            Dialog::staticMetaObject.className()});
        return *this;
    }

    void Start()
    {
        m_clock.start();
        Schedule();
    }

    bool Finished() const { return m_steps.empty(); }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
        const char* name;
    };

    void Schedule()
    {
        // Timers die with m_context, so none outlives the script.
        QTimer::singleShot(5, &m_context, [this] { Poll(); });
    }

    void Poll()
    {
        if (m_steps.empty())
            return;
        if (m_clock.elapsed() > 10000) {
            ADD_FAILURE() << "the screen " << m_steps.front().name << " did not come up";
            m_steps.clear();
            for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
            return;
        }
        Schedule();
        QWidget* active = QApplication::activeModalWidget();
        if (active == nullptr || !active->isVisible() || !m_steps.front().matches(active))
            return;
        const Step step = m_steps.front();
        m_steps.pop_front();
        step.act(active);
    }

    std::deque<Step> m_steps;
    QElapsedTimer m_clock;
    QObject m_context;
};
