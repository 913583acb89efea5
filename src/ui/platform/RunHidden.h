#pragma once

#include <QDialog>

namespace tolvane {

// A screen that opens a child screen steps aside while the child runs and
// comes back in its normal state once the child has closed. `prepare` runs
// once the opener is out of sight, before the child shows (the check screen
// validates there).
template <typename Prepare> int RunHidden(QWidget& opener, QDialog& child, Prepare&& prepare)
{
    // QDialog::hide() would also end the opener's own exec() as soon as the
    // child returns; hiding only the window keeps the opener running.
    opener.QWidget::setVisible(false);
    prepare();
    const int result = child.exec();
    opener.showNormal();
    return result;
}

inline int RunHidden(QWidget& opener, QDialog& child)
{
    return RunHidden(opener, child, [] {});
}

}  // namespace tolvane
