#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace tolvane::test {

// One QApplication, on the offscreen platform and set up as the program
// sets up its own, for the whole test program.
void EnsureApplication();

// Tests of real widgets.
class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// The push button of `dialog` that shows `text` (null when there is none).
QPushButton* ButtonNamed(const QWidget& dialog, const QString& text);

// Clicks the button that shows `text`; fails when it is missing or disabled.
void Click(const QWidget& dialog, const QString& text);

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
