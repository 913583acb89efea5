#pragma once

#include <deque>
#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tolvane::test {

// Drives nested modal screens: each step waits until a modal screen of its
// type is on top, other than the one the step before acted on, then acts on
// it. Steps run from fresh single-shot timers, so a step whose action opens
// another modal screen (a nested exec()) does not stop the next step from
// running inside that screen's loop. A screen that does not come up within
// ten seconds fails the test and every open modal screen is closed, so no
// test hangs.
class ModalScript : public QObject {
public:
    ModalScript();
    ~ModalScript() override;

    template <class Dialog> ModalScript& On(std::function<void(Dialog&)> action)
    {
        Add({[](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
            [action](QWidget* w) { action(*qobject_cast<Dialog*>(w)); },
            Dialog::staticMetaObject.className()});
        return *this;
    }

    bool Finished() const { return m_steps.empty(); }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
        const char* name;
    };

    void Add(Step step);
    void Poll();

    std::deque<Step> m_steps;
    QPointer<QWidget> m_last;  // the screen the last step acted on
    QElapsedTimer m_waiting;   // since the last step ran
};

}  // namespace tolvane::test
