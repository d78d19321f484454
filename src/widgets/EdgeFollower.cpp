/*
 * Repositions registered controls when the watched window is resized. The constructor installs the
 * object as the window's event filter and parents it to the window. follow records an entry and
 * places the control at once. eventFilter catches Resize and calls windowResized, which applies
 * placed with the change in size, starting either from the laid-out rectangles or from the current
 * geometry depending on Basis, and then records the new size in m_placedFor.
 */
#include "EdgeFollower.h"

#include <QEvent>
#include <QWidget>

// Worked example: with only Right set and grow (30, 0), x = 100 moves to 130. With Left|Right, a
// width of 50 and grow -80, the width becomes max(0, -30) = 0. Left or Top alone leave the
// rectangle unchanged.
QRect EdgeFollower::placed(const QRect& laidOut, int edges, QSize grow)
{
    QRect rect = laidOut;
    if (edges & Right) {
        if (edges & Left)
            rect.setWidth(qMax(0, rect.width() + grow.width()));
        else
            rect.translate(grow.width(), 0);
    }
    if (edges & Bottom) {
        if (edges & Top)
            rect.setHeight(qMax(0, rect.height() + grow.height()));
        else
            rect.translate(0, grow.height());
    }
    return rect;
}

EdgeFollower::EdgeFollower(QWidget* window, QSize laidOutSize, Basis basis)
    : QObject(window)
    , m_window(window)
    , m_laidOutSize(laidOutSize)
    , m_placedFor(laidOutSize)
    , m_basis(basis)
{
    window->installEventFilter(this);
}

void EdgeFollower::follow(QWidget* control, const QRect& laidOut, int edges)
{
    m_entries.append({ control, laidOut, edges });
    // If the controls were laid out for 400x300 and the window was last resized to 500x300, the
    // control is placed for a growth of (100, 0).
    control->setGeometry(placed(laidOut, edges, m_placedFor - m_laidOutSize));
}

void EdgeFollower::follow(const char* name, const QRect& laidOut, int edges)
{
    // Only direct children of the window are searched.
    follow(m_window->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly), laidOut, edges);
}

bool EdgeFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        windowResized(m_window->size());
    // The filter never consumes the event, so the window still handles the resize itself.
    return QObject::eventFilter(watched, event);
}

void EdgeFollower::windowResized(QSize size)
{
    const bool fromHere = m_basis == Basis::CurrentPlaces;
    // With CurrentPlaces, the geometry already includes earlier growth, so only the change since
    // the last resize applies. With LaidOutRects, the total change from the laid-out size applies.
    const QSize grow = size - (fromHere ? m_placedFor : m_laidOutSize);
    for (const Entry& entry : std::as_const(m_entries)) {
        // The QPointer becomes null once a control is destroyed, so deleted controls are skipped.
        if (!entry.control)
            continue;
        const QRect from = fromHere ? entry.control->geometry() : entry.laidOut;
        entry.control->setGeometry(placed(from, entry.edges, grow));
    }
    // This must come after the loop so that the next CurrentPlaces resize, and later follow calls,
    // start from this size.
    m_placedFor = size;
}
