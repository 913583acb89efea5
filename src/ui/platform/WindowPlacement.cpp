#include "ui/platform/WindowPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tolvane {

namespace {

const char* const kPlaced = "tolvanePlaced";

QWidget* PlacedOwner(const QWidget& window)
{
    for (QWidget* owner = window.parentWidget(); owner != nullptr; owner = owner->parentWidget()) {
        owner = owner->window();
        if (owner->property(kPlaced).toBool())
            return owner;
    }
    return nullptr;
}

QRect Centred(const QSize& size, const QPoint& centre)
{
    return {QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size};
}

}  // namespace

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->property(kPlaced).toBool())
        return false;
    dialog->setProperty(kPlaced, true);
    // A message box settles its size in its own show handler, so the dialog
    // takes the event first and is placed at its final size, still before
    // its window reaches the screen.
    static_cast<QObject*>(dialog)->event(event);

    QRect area;
    if (const QWidget* owner = PlacedOwner(*dialog))
        area = owner->geometry();
    else if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        dialog->setGeometry(Centred(dialog->size(), area.center()));
    return true;
}

}  // namespace tolvane
