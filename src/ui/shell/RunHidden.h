#pragma once

#include <QDialog>

namespace tolvane {

// A screen that opens a child screen steps aside while the child runs and
// comes back in its normal state once the child has closed.
inline int RunHidden(QWidget& opener, QDialog& child)
{
    // QDialog::hide() would also end the opener's own exec() as soon as the
    // child returns; hiding only the window keeps the opener running.
    opener.QWidget::setVisible(false);
    const int result = child.exec();
    opener.showNormal();
    return result;
}

}  // namespace tolvane
