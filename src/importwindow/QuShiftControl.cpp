/*
 * Implements a drag bar that moves groups of widgets on either side of it. The left and right
 * controls are held as QPointers. On each drag step or window resize, placeSides reads the bar's
 * and the sides' geometries, lets myModel compute new rectangles, and writes them back. A
 * left-button press starts a drag, each move asks BothWidthValid before applying its offset, and
 * release ends it.
 */
#include "QuShiftControl.h"

#include "widgets/ProjectPictures.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The knob is its own mask: white parts are transparent, black parts opaque and grey parts
// partly transparent, so any small dark circle on a white ground fits.
QPixmap selfMaskedKnob(const QPixmap& picture)
{
    // ARGB32 makes every pixel a 32-bit value, so each scan line can be read as QRgb below.
    QImage knob = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < knob.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(knob.scanLine(y));
        for (int x = 0; x < knob.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - qGray(line[x]));
    }
    return QPixmap::fromImage(knob);
}

} // namespace

QuShiftControl::QuShiftControl(QWidget* parent)
    : QWidget(parent)
    , mySmallCircle(selfMaskedKnob(ProjectPictures::smallC()))
{ }

void QuShiftControl::AssignControls(
    const QList<QWidget*>& left, int leftMinimum, const QList<QWidget*>& right, int rightMinimum)
{
    // Assigning replaces both sides and their minimums, whereas AddLeftControl and AddRightControl
    // only append and keep the minimums.
    myLeftControls.clear();
    myRightControls.clear();
    for (QWidget* control : left)
        myLeftControls.append(control);
    for (QWidget* control : right)
        myRightControls.append(control);
    myModel.leftMinimum = leftMinimum;
    myModel.rightMinimum = rightMinimum;
}

void QuShiftControl::AssignControls(QWidget* left, int leftMinimum, QWidget* right, int rightMinimum)
{
    AssignControls(QList<QWidget*> { left }, leftMinimum, QList<QWidget*> { right }, rightMinimum);
}

void QuShiftControl::AddLeftControl(QWidget* control)
{
    myLeftControls.append(control);
}

void QuShiftControl::AddRightControl(QWidget* control)
{
    myRightControls.append(control);
}

QList<QRect> QuShiftControl::geometries(const QList<QPointer<QWidget>>& controls) const
{
    QList<QRect> rects;
    rects.reserve(controls.size());
    for (const QPointer<QWidget>& control : controls) {
        // Deleted controls are skipped, so the result can be shorter than the list passed in.
        if (control)
            rects.append(control->geometry());
    }
    return rects;
}

bool QuShiftControl::BothWidthValid(int offset) const
{
    return myModel.BothWidthValid(offset, geometries(myLeftControls), geometries(myRightControls));
}

void QuShiftControl::pDrawCircle(QPainter& painter)
{
    // Smooth scaling keeps the knob round when knobRect differs from the picture's size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(myModel.knobRect(size()), mySmallCircle);
}

void QuShiftControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    pDrawCircle(painter);
}

void QuShiftControl::enterEvent(QEnterEvent*)
{
    setCursor(ProjectPictures::OpenHand());
}

void QuShiftControl::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void QuShiftControl::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes the drag and the release of this press come to the bar.
    myDragging = event->button() == Qt::LeftButton;
    event->accept();
}

void QuShiftControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!myDragging)
        return;
    // The closed hand shows at every drag step, also one that is refused.
    setCursor(ProjectPictures::ClosedHand());
    // The pointer position inside the bar becomes an offset, which BothWidthValid checks against
    // both sides' current rectangles before anything moves.
    const int offset = myModel.offsetFor(event->position().toPoint(), size());
    if (!BothWidthValid(offset))
        return;

    placeSides([&](QRect& bar, QList<QRect>& left, QList<QRect>& right) {
        myModel.apply(offset, bar, left, right);
    });
}

void QuShiftControl::shareResize(int grow)
{
    placeSides([&](QRect& bar, QList<QRect>& left, QList<QRect>& right) {
        myModel.resized(grow, bar, left, right);
    });
}

void QuShiftControl::placeSides(const SidesChange& change)
{
    // Only living controls are gathered, so left[i] and leftRects[i] describe the same widget when
    // the rectangles are written back.
    QList<QPointer<QWidget>> left, right;
    for (const QPointer<QWidget>& control : myLeftControls) {
        if (control)
            left.append(control);
    }
    for (const QPointer<QWidget>& control : myRightControls) {
        if (control)
            right.append(control);
    }
    QRect bar = geometry();
    QList<QRect> leftRects = geometries(left);
    QList<QRect> rightRects = geometries(right);
    // The change edits the bar and side rectangles in place, and no widget moves until all of them
    // are computed.
    change(bar, leftRects, rightRects);
    setGeometry(bar);
    for (qsizetype i = 0; i < left.size(); ++i)
        left[i]->setGeometry(leftRects[i]);
    for (qsizetype i = 0; i < right.size(); ++i)
        right[i]->setGeometry(rightRects[i]);
}

void QuShiftControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends the drag and restores the arrow.
    myDragging = false;
    setCursor(Qt::ArrowCursor);
    event->accept();
}
