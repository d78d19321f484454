/*
 * Draws a twelve-spoke wheel whose darkest spoke moves one place per timer tick. The timer runs
 * only between show and hide events.
 */
#include "SpinningArrows.h"

#include <QPainter>

SpinningArrows::SpinningArrows(QWidget* parent)
    : QWidget(parent)
{
    // 1000 / 12 is 83 ms in integer division, so a full turn takes about 996 ms.
    m_timer.setInterval(1000 / kSpokes);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void SpinningArrows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText));
    // At least 1.5 px wide; at the 16 px hint, 16 / 10 gives 1.6.
    pen.setWidthF(qMax<qreal>(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    // The spoke at the current step is darkest; the ones behind it fade out.
    for (int i = 0; i < kSpokes; ++i) {
        QColor color = pen.color();
        // The spoke at the current step gets alpha 1. With step 3, spoke 2 gets 11/12 and spoke 4
        // gets 1/12. Adding kSpokes keeps the % operand non-negative.
        color.setAlphaF(1.0 - qreal((m_step - i + kSpokes) % kSpokes) / kSpokes);
        pen.setColor(color);
        painter.setPen(pen);
        // Each spoke is rotated from the centre rather than from the previous spoke's angle.
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}

void SpinningArrows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void SpinningArrows::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
