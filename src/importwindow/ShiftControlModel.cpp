/*
 * Applies the splitter's geometry rule to plain rectangles. offsetFor turns the mouse position
 * into a drag offset, and step checks it with BothWidthValid before apply moves the bar and both
 * sides. resized shares a change of the window's size between the two sides. Each method works
 * through the private sizeOf, move and resize helpers, which use widths when drawVertical is false
 * and heights when it is true.
 */
#include "ShiftControlModel.h"

#include <algorithm>
#include <limits>

int ShiftControlModel::offsetFor(const QPoint& mouse, const QSize& barSize) const
{
    const double half = (drawVertical ? barSize.height() : barSize.width()) / 2.0;
    const int along = drawVertical ? mouse.y() : mouse.x();
    // Truncation toward zero: rounding away from zero would step the bar back and forth by
    // one pixel while the mouse rests.
    return int(along - half);
}

bool ShiftControlModel::BothWidthValid(int offset, const QList<QRect>& left, const QList<QRect>& right) const
{
    // The test uses <=, so a control that would end exactly at the minimum fails. With minimum 60,
    // a 70-wide left control accepts offset -9 (61) but refuses -10 (60).
    const auto leftFails = [&](const QRect& rect) { return sizeOf(rect) + offset <= leftMinimum; };
    const auto rightFails = [&](const QRect& rect) { return sizeOf(rect) - offset <= rightMinimum; };
    return std::none_of(left.begin(), left.end(), leftFails)
        && std::none_of(right.begin(), right.end(), rightFails);
}

bool ShiftControlModel::step(int offset, QRect& bar, QList<QRect>& left, QList<QRect>& right) const
{
    if (!BothWidthValid(offset, left, right))
        return false;
    apply(offset, bar, left, right);
    return true;
}

void ShiftControlModel::apply(int offset, QRect& bar, QList<QRect>& left, QList<QRect>& right) const
{
    move(bar, offset);
    for (QRect& rect : left)
        resize(rect, offset);
    for (QRect& rect : right) {
        move(rect, offset);
        resize(rect, -offset);
    }
}

void ShiftControlModel::resized(int grow, QRect& bar, QList<QRect>& left, QList<QRect>& right) const
{
    // Growth goes wholly to the left side; a shrink takes at most the left side's room. With grow
    // -30 and room 20, fromLeft is -20, so the bar and the right side move by -20 and the right
    // side narrows by the remaining 10.
    const int fromLeft = grow >= 0 ? grow : -std::min(-grow, room(left, leftMinimum));
    move(bar, fromLeft);
    for (QRect& rect : left)
        resize(rect, fromLeft);
    for (QRect& rect : right) {
        move(rect, fromLeft);
        // The right side gives the rest even past its minimum (only a window narrower than
        // both sides' minima asks that), but never more than it has.
        resize(rect, std::max(grow - fromLeft, -sizeOf(rect)));
    }
}

void ShiftControlModel::resize(QRect& rect, int by) const
{
    if (drawVertical)
        rect.setHeight(rect.height() + by);
    else
        rect.setWidth(rect.width() + by);
}

void ShiftControlModel::move(QRect& rect, int by) const
{
    if (drawVertical)
        rect.moveTop(rect.top() + by);
    else
        rect.moveLeft(rect.left() + by);
}

int ShiftControlModel::room(const QList<QRect>& side, int minimum) const
{
    int least = std::numeric_limits<int>::max();
    for (const QRect& rect : side)
        least = std::min(least, std::max(0, sizeOf(rect) - minimum - 1));
    return least;
}

QRect ShiftControlModel::knobRect(const QSize& barSize) const
{
    // The middle is truncated, so a bar 9 wide puts its knob from x 0 to 7.
    const int middleX = int(barSize.width() / 2.0);
    const int middleY = int(barSize.height() / 2.0);
    return QRect(middleX - 4, middleY - 4, 8, 8);
}
