/*
 * Sets a support window's name, title, size and font before its controls are built. It also
 * provides edge following measured from that size, and restores and raises a window.
 */
#include "SupportWindowLayout.h"

#include "widgets/LaidOutFont.h"

#include <QWidget>

namespace SupportWindowLayout {

void prepareWindow(QWidget* window, const char* objectName, const QString& title, QSize size)
{
    window->setObjectName(QLatin1String(objectName));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(size);
    LaidOutFont::apply(window);
}

std::function<void(QWidget*, const LaidOut::Control&)> followEdges(QWidget* window)
{
    // The follower records the window's size now, so prepareWindow's resize must come first.
    return LaidOut::followEdges(new EdgeFollower(window, window->size()));
}

void bringToFront(QWidget* window)
{
    // Only the minimised flag is cleared; a maximised state stays.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace SupportWindowLayout
