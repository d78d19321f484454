#include "ShiftControlModel.h"

#include <algorithm>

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
    if (drawVertical) {
        bar.moveTop(bar.top() + offset);
        for (QRect& rect : left)
            rect.setHeight(rect.height() + offset);
        for (QRect& rect : right) {
            rect.moveTop(rect.top() + offset);
            rect.setHeight(rect.height() - offset);
        }
    } else {
        bar.moveLeft(bar.left() + offset);
        for (QRect& rect : left)
            rect.setWidth(rect.width() + offset);
        for (QRect& rect : right) {
            rect.moveLeft(rect.left() + offset);
            rect.setWidth(rect.width() - offset);
        }
    }
}

QRect ShiftControlModel::knobRect(const QSize& barSize) const
{
    const int middleX = int(barSize.width() / 2.0);
    const int middleY = int(barSize.height() / 2.0);
    return QRect(middleX - 4, middleY - 4, 8, 8);
}
