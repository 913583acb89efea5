#include "ui/platform/EnterKeyRouting.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace tolvane {

namespace {

bool IsPlainEnter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

}  // namespace

bool EnterKeyRouting::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr)
        return false;
    // Polished once, before its dialog first shows and picks a default:
    // only the button marked as the default in the screen's layout keeps it.
    if (event->type() == QEvent::Polish) {
        button->setAutoDefault(false);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Keys reach a push button only while it has the focus.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!IsPlainEnter(key))
        return false;
    if (button->isEnabled() && !key.isAutoRepeat())
        button->click();
    return true;
}

}  // namespace tolvane
