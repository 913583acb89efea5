#pragma once

#include <initializer_list>

class QApplication;
class QDialog;
class QFont;
class QPushButton;
class QWidget;

namespace tolvane {

// Sets the application up the way the program runs: Qt's own dialogs and
// menus in Chinese whatever the locale, one interface font, and every dialog
// and message box placed on its owner. The program, the screenshot tool and
// the widget tests all go through here, so they show the same screens.
void PrepareDesktop(QApplication& application);

// The font of every screen: a CJK font the package depends on, in points, so
// it grows with the screen's DPI.
QFont InterfaceFont();

// Only `defaultButton` answers Enter (from anywhere in `dialog`); every other
// push button answers Space alone. Qt otherwise makes whichever button has
// the focus the default one, so Enter would run "重置" or "打开".
void AnswerEnterWithDefaultOnly(QDialog& dialog, QPushButton& defaultButton);

// Tab moves through `widgets` in this order.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace tolvane
