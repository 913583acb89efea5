#include "ui/platform/WindowPlacement.h"

#include <algorithm>

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tolvane {

namespace {

const char* const kPlaced = "tolvanePlaced";
const char* const kRoomy = "tolvaneRoomy";

// The share of the screen a roomy window opens on.
constexpr double kRoomyShare = 0.85;
// How long after its showing a window's place is looked at again.
constexpr int kSettleMs = 250;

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

QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins measured(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const int line = window.fontMetrics().height();
    // While the window manager is still framing a window, its frame and its
    // area can be read from two different moments: such margins, up to the
    // window's whole offset, would shrink it to its least size.
    const bool framed = measured.top() > 0 && measured.top() <= line * 4 && measured.left() >= 0 &&
        measured.left() <= line && measured.right() >= 0 && measured.right() <= line &&
        measured.bottom() >= 0 && measured.bottom() <= line;
    if (framed)
        return measured;
    // Not framed yet: a title bar of about two lines of text and thin borders.
    return {4, line * 2, 4, 4};
}

// `wanted` moved (and shrunk, as far as the window's least size allows) into `room`.
QRect KeptInside(const QRect& wanted, const QRect& room, const QSize& least)
{
    QRect rect = wanted;
    rect.setWidth(std::max(std::min(rect.width(), room.width()), least.width()));
    rect.setHeight(std::max(std::min(rect.height(), room.height()), least.height()));
    rect.moveLeft(std::max(std::min(rect.left(), room.right() + 1 - rect.width()), room.left()));
    rect.moveTop(std::max(std::min(rect.top(), room.bottom() + 1 - rect.height()), room.top()));
    return rect;
}

QSize LeastSize(const QWidget& window)
{
    return window.minimumSizeHint().expandedTo(window.minimumSize()).expandedTo(QSize(1, 1));
}

// A dialog's frame has a close box alone, as on Windows; only a screen that
// asked for a minimise box (the entry screen) keeps it. Told to the window
// system directly: the window exists but is not on the screen yet, and
// setting the widget's flags now would hide it again.
void OfferOnlyClosing(QDialog& dialog)
{
    const Qt::WindowFlags wanted =
        (dialog.windowFlags() &
            (Qt::WindowType_Mask | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint)) |
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (wanted == dialog.windowFlags())
        return;
    dialog.overrideWindowFlags(wanted);
    if (QWindow* window = dialog.windowHandle())
        window->setFlags(wanted);
}

}  // namespace

void PreferRoomyWindow(QWidget& window)
{
    window.setProperty(kRoomy, true);
}

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen == nullptr ? QRect() : screen->availableGeometry();
}

QRect RoomForWindow(const QWidget& window)
{
    const QRect area = AvailableArea(window);
    return area.isValid() ? area - FrameOf(window) : area;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Resize)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow())
        return false;
    if (event->type() == QEvent::Resize) {
        // A window that grew on its own stays on the screen.
        if (dialog->property(kPlaced).toBool() && dialog->isVisible()) {
            const QRect room = RoomForWindow(*dialog);
            const QRect kept = KeptInside(dialog->geometry(), room, LeastSize(*dialog));
            if (room.isValid() && kept != dialog->geometry())
                dialog->setGeometry(kept);
        }
        return false;
    }
    if (dialog->property(kPlaced).toBool())
        return false;
    dialog->setProperty(kPlaced, true);
    OfferOnlyClosing(*dialog);
    // A message box settles its size in its own show handler, so the dialog
    // takes the event first and is placed at its final size, still before
    // its window reaches the screen.
    static_cast<QObject*>(dialog)->event(event);

    const QRect room = RoomForWindow(*dialog);
    QSize size = dialog->size();
    if (dialog->property(kRoomy).toBool() && room.isValid())
        size = size.expandedTo(room.size() * kRoomyShare).boundedTo(dialog->maximumSize());
    QRect area;
    if (const QWidget* owner = PlacedOwner(*dialog))
        area = owner->geometry();
    else
        area = AvailableArea(*dialog);
    if (area.isValid()) {
        const QRect centred = Centred(size, area.center());
        const QRect wanted = room.isValid() ? KeptInside(centred, room, LeastSize(*dialog)) : centred;
        dialog->setGeometry(wanted);
        // A window shown while its opener steps aside is now and then put
        // where the window manager likes (a corner) instead of where it was
        // asked to be; it is asked once more when it has settled.
        QTimer::singleShot(kSettleMs, dialog, [window = QPointer<QDialog>(dialog), wanted] {
            // Only the place: a window that has grown since keeps its size.
            if (window && window->isVisible() && window->size() == wanted.size() &&
                window->geometry().topLeft() != wanted.topLeft())
                window->setGeometry(wanted);
        });
    }
    return true;
}

}  // namespace tolvane
