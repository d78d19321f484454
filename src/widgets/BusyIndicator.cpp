/*
 * Draws a wheel of eight spokes whose shading turns around it. A QBasicTimer started in showEvent
 * and stopped in hideEvent advances m_step every 100 ms, and timerEvent then repaints. paintEvent
 * derives each spoke's opacity from how far it lies behind m_step.
 */
#include "BusyIndicator.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int Spokes = 8;
constexpr int StepMs = 100;
} // namespace

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath the wheel.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(qMax(1.5, side / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < Spokes; ++i) {
        // The spoke at the current step is darkest; those behind it fade out.
        const int age = (m_step - i + Spokes) % Spokes;
        QColor color = pen.color();
        // Adding Spokes keeps the age non-negative. For example, at step 2, spoke 3 has age 7 and
        // alpha 0.2, and spoke 2 has age 0 and alpha 1.0.
        color.setAlphaF(1.0 - 0.8 * age / (Spokes - 1));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / Spokes);
        // Each spoke runs from a quarter to half the side. The outer end is pulled in by half the
        // pen width so that the round cap stays inside the widget.
        painter.drawLine(QPointF(0, -side / 4.0), QPointF(0, -side / 2.0 + pen.widthF() / 2));
        painter.restore();
    }
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start(StepMs, this);
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void BusyIndicator::timerEvent(QTimerEvent* event)
{
    // Timers other than this one go to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_step = (m_step + 1) % Spokes;
    update();
}
