#pragma once

#include <initializer_list>

class QApplication;
class QFont;
class QWidget;

namespace tolvane {

// Sets the application up the way the program runs: Qt's own dialogs and
// menus in Chinese whatever the locale, one interface font, every dialog and
// message box placed on its owner, and Enter as on Windows. The program, the
// screenshot tool and the widget tests all go through here, so they show the
// same screens.
void PrepareDesktop(QApplication& application);

// The font of every screen: the system's CJK font (SystemFonts.h), in points, so
// it grows with the screen's DPI.
QFont InterfaceFont();

// Tab moves through `widgets` in this order.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace tolvane
