#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace tolvane {

// Places every dialog (screens, message boxes, file dialogs) once, when it
// first appears: centred on its owner, or on the screen when it has none. The
// owner is the nearest window up the parent chain that has been placed
// already, so a box raised by a screen that is not yet shown lands on that
// screen's own opener. Window areas without frames are centred on each
// other, so nested screens keep their place however the desktop frames them.
//
// Every placed window is kept inside its screen's available area (a taskbar
// left out), frame included: it shrinks to the area when its layout allows,
// and a window that grows later (the check screen after encryption) moves
// back inside. A window marked with PreferRoomyWindow opens larger, on a
// share of the area, so its table shows more rows. A dialog's frame offers
// closing alone: no maximise box, and no minimise box unless the screen asks.
class WindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Marks `window` to open on most of its screen rather than at its least size.
void PreferRoomyWindow(QWidget& window);

// The available area of the screen the window will show on.
QRect AvailableArea(const QWidget& window);

// The room a window's own area has on the screen it will show on: the
// available area less the window manager's frame (measured once a window
// has one, estimated before).
QRect RoomForWindow(const QWidget& window);

}  // namespace tolvane
