#pragma once

#include <QObject>

namespace tolvane {

// Enter as on Windows, for every window of the program: a focused push
// button answers it itself; anywhere else it goes to the window's default
// button, which never moves. Qt would otherwise make the last button that
// had the focus the default one, so Enter in a field could press "重置".
class EnterKeyRouting : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tolvane
