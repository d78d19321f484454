/*
 * Keeps top-level windows in the order they were last activated, or first shown, by filtering
 * every event the application delivers, and answers front-to-back queries from that list. The
 * single instance is made on the first call to instance(), is parented to qApp and installs itself
 * as an application event filter. The filter updates m_order and emits windowShown. frontToBack()
 * then merges the active window, the tracked order and any remaining top-level windows, keeping
 * only visible ones and listing each once.
 */
#include "WindowOrder.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

WindowOrder& WindowOrder::instance()
{
    // The lambda runs only once, so the filter is installed once; qApp must already exist at the
    // first call, and as parent it owns the tracker.
    static WindowOrder* order = [] {
        auto* created = new WindowOrder(qApp);
        qApp->installEventFilter(created);
        return created;
    }();
    return *order;
}

WindowOrder::WindowOrder(QObject* parent)
    : QObject(parent)
{ }

bool WindowOrder::isGlobalFloater(const QWidget* window)
{
    return window->windowType() == Qt::Tool && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WindowOrder::raiseToFront(QWidget* window)
{
    // Removing before prepending keeps each window in the list at most once: with [B, A],
    // activating A gives [A, B].
    m_order.removeAll(window);
    m_order.prepend(window);
}

bool WindowOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            // A window shown again after hiding keeps its tracked place; only a first Show or an
            // activation moves it to the front.
            const bool firstShow = event->type() == QEvent::Show && !m_order.contains(widget);
            // A newly shown window opens in front; activation brings a window forward.
            if (event->type() == QEvent::WindowActivate || firstShow)
                raiseToFront(widget);
            if (event->type() == QEvent::Show)
                emit windowShown(widget);
        }
    }
    // The base filter lets every event through; the tracker only watches.
    return QObject::eventFilter(watched, event);
}

QList<QWidget*> WindowOrder::frontToBack() const
{
    QList<QWidget*> windows;
    // The active window is in front whatever the tracker saw, then the activation order,
    // then windows the tracker never saw.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        windows.append(active);
    // A deleted window leaves a null QPointer in m_order; such entries are skipped here.
    for (const QPointer<QWidget>& window : m_order) {
        if (window && window->isVisible() && !windows.contains(window.data()))
            windows.append(window.data());
    }
    // Catches windows never shown or activated since the filter was installed; they come last.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !windows.contains(window))
            windows.append(window);
    }
    return windows;
}
