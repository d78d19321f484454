/*
 * Centres a window that is about to be shown over its owner's top-level window, makes it transient
 * for that window, and keeps it inside the owner's screen.
 */
#include "OwnedWindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void OwnedWindowPlacement::inFrontOf(QWidget* window, const QWidget* owner)
{
    if (!owner)
        return;
    const QWidget* ownerWindow = owner->window();
    // A hidden owner (closed during its job) still has its place; the window takes it.
    if (!window->windowHandle())
        window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(ownerWindow->windowHandle());

    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(ownerWindow->frameGeometry().center());
    if (const QScreen* screen = ownerWindow->screen()) {
        const QRect room = screen->availableGeometry();
        // The max keeps the bounds in order: a 400-wide window on a screen spanning x 0 to 1919
        // may start at 0 to 1520, and one wider than the screen starts at its left edge.
        placed.moveLeft(
            std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)));
        placed.moveTop(
            std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
    }
    window->move(placed.topLeft());
}
