/*
 * Records each control's rectangle in content coordinates in a hash. place stores and applies the
 * rectangle and drops the entry when the control is destroyed. The event filter places every
 * recorded control again when the stack or a page moves, resizes or shows.
 */
#include "TabPageGeometry.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabWidget>

TabPageGeometry::TabPageGeometry(QWidget* content, QTabWidget* tabs)
    : QObject(content)
    , m_content(content)
    , m_tabs(tabs)
{
    // The pages sit in the tab widget's stack; when either moves, the pages move in the window.
    if (auto* stack = tabs->findChild<QStackedWidget*>())
        stack->installEventFilter(this);
    // Only pages present at construction get the filter.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->installEventFilter(this);
}

void TabPageGeometry::place(QWidget* control, const QRect& contentRect)
{
    m_rects.insert(control, contentRect);
    connect(control, &QObject::destroyed, this, [this, control] { m_rects.remove(control); });
    apply(control, contentRect);
}

QRect TabPageGeometry::placedRect(QWidget* control) const
{
    return m_rects.value(control);
}

void TabPageGeometry::update()
{
    for (auto it = m_rects.cbegin(); it != m_rects.cend(); ++it)
        apply(it.key(), it.value());
}

bool TabPageGeometry::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        update();
        break;
    default:
        break;
    }
    // The filter only listens: every event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void TabPageGeometry::apply(QWidget* control, const QRect& contentRect) const
{
    QWidget* page = control->parentWidget();
    const QPoint pageOrigin = page->mapTo(m_content, QPoint(0, 0));
    // The page's offset is subtracted from the content rectangle: a page origin at (0, 30) turns
    // content (10, 40) into page (10, 10).
    control->setGeometry(contentRect.translated(-pageOrigin));
}
