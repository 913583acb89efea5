#pragma once

#include <QObject>

namespace tolvane {

// Places every dialog (screens, message boxes, file dialogs) once, when it
// first appears: centred on its owner, or on the screen when it has none. The
// owner is the nearest window up the parent chain that has been placed
// already, so a box raised by a screen that is not yet shown lands on that
// screen's own opener. Window areas without frames are centred on each
// other, so nested screens keep their place however the desktop frames them.
class WindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tolvane
