#pragma once

#include "../support/TempFolder.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tolvane::test {

// Widgets need one QApplication for the whole test program.
void EnsureApplication();

class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// Drives nested modal screens: each step runs on the next screen that comes
// to the top of the modal stack (a new one, or the opener once its child has
// closed). Steps may block in a nested exec(). A step that never gets its
// screen fails the test and closes whatever is modal, so no test hangs.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript();
    ~ModalScript() override;

    ModalScript& Then(Step step);
    bool Finished() const { return m_steps.empty(); }

private:
    void Poll();

    std::deque<Step> m_steps;
    QPointer<QWidget> m_last;
    int m_waited = 0;
};

// Types `text` into `widget` key by key, as the user would; unlike
// QTest::keyClicks it takes any character, not only ASCII.
void TypeText(QWidget* widget, const QString& text);

// Finds a child by object name and fails the test when it is missing.
template <typename T> T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace tolvane::test
