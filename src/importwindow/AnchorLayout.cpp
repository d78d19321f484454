/*
 * Lays out widgets by fixed frames given for a design size. setGeometry runs each stored frame
 * through placed with the current size and moves the result to the layout's origin. Frames come
 * with addWidget; addItem takes its frame from the item's size hint.
 */
#include "AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

AnchorLayout::AnchorLayout(QWidget* parent, QSize designSize)
    : QLayout(parent)
    , m_designSize(designSize)
{
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout()
{
    // The layout owns its items; takeAt removes each one, so the loop ends when none remain.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AnchorLayout::addWidget(QWidget* widget, const QRect& frame, int anchors)
{
    addChildWidget(widget);
    m_items.append(Item { new QWidgetItem(widget), frame, anchors });
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    // Items added without a frame sit at the origin and keep their size hint.
    m_items.append(Item { item, QRect(QPoint(0, 0), item->sizeHint()), Left | Top });
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

QRect AnchorLayout::placed(const QRect& frame, int anchors, QSize designSize, QSize size)
{
    // With a design width of 400 and a window of 500, dx is 100: a 200-wide frame anchored left
    // and right becomes 300 wide, and one anchored right only moves 100 to the right.
    const int dx = size.width() - designSize.width();
    const int dy = size.height() - designSize.height();
    QRect rect = frame;
    if (anchors & Right) {
        // A window smaller than the design shrinks such a frame, but never below zero.
        if (anchors & Left)
            rect.setWidth(qMax(0, rect.width() + dx));
        else
            rect.moveLeft(rect.left() + dx);
    }
    if (anchors & Bottom) {
        if (anchors & Top)
            rect.setHeight(qMax(0, rect.height() + dy));
        else
            rect.moveTop(rect.top() + dy);
    }
    return rect;
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Item& item : m_items) {
        const QRect frame
            = placed(item.frame, item.anchors, m_designSize, rect.size()).translated(rect.topLeft());
        // Straight to the widget: a layout item skips hidden widgets and would bend the frame
        // to the widget's size hints.
        if (QWidget* widget = item.item->widget())
            widget->setGeometry(frame);
        else
            item.item->setGeometry(frame);
    }
}
