#pragma once

#include <QFuture>
#include <QString>

namespace tolvane {

// What the system's fonts need before the first window: started before the
// application object, off the GUI thread, and waited for once it exists.
QFuture<void> StartFontSetup();

// The family of the interface font on this system: a CJK font the package
// depends on, or the one the system ships. Asked after the application object
// exists.
QString InterfaceFontFamily();

}  // namespace tolvane
