#pragma once

#include <QList>
#include <QRect>

/// The geometry rule of the splitter bar, free of widgets. The bar stands between two lists
/// of controls; a drag step moves the bar by an offset, grows the controls before it and
/// moves and shrinks the controls after it by the same amount. A step that would leave any
/// control of either side at or below that side's minimum is refused whole, never cut back
/// to the limit, so the bar stays where the last accepted step left it.
class ShiftControlModel
{
public:
    /// False: a vertical bar moving left and right (widths change). True: a horizontal bar
    /// moving up and down (heights change).
    bool drawVertical = false;
    /// Each control of a side must keep a size strictly above its side's minimum.
    int leftMinimum = 60;
    int rightMinimum = 60;

    /// The mouse's distance from the middle of the bar along the drag axis. The half of an
    /// odd size ends in .5 and the fraction is dropped, so a mouse at rest over a bar that
    /// has caught up gives 0 and the bar does not jitter.
    int offsetFor(const QPoint& mouse, const QSize& barSize) const;

    /// Whether every control of both sides stays above its minimum after the offset. Looks
    /// at both sides whatever the direction; the left side is checked first.
    bool BothWidthValid(int offset, const QList<QRect>& left, const QList<QRect>& right) const;

    /// One drag step: when BothWidthValid holds, moves the bar, widens the left controls and
    /// moves then narrows the right ones by the offset, and returns true. Otherwise changes
    /// nothing and returns false.
    bool step(int offset, QRect& bar, QList<QRect>& left, QList<QRect>& right) const;
    /// The move of a step without the rule (for a bar whose rule was replaced).
    void apply(int offset, QRect& bar, QList<QRect>& left, QList<QRect>& right) const;

    /// The window around the bar grew by `grow` along the drag axis (shrank where negative).
    /// The left side stretches with the window and the right side keeps its distance to the
    /// window's far edge. Growth goes to the left side. A shrink is taken from the left side
    /// while each of its controls stays above the minimum, and the rest from the right side:
    /// the bar and the right side then move less than the window's edge and the right side
    /// narrows. So neither side is pushed out of the window or squeezed past the bar, and
    /// while the left side has room to give the result is that of a plain stretch.
    void resized(int grow, QRect& bar, QList<QRect>& left, QList<QRect>& right) const;

    /// The 8 by 8 square the knob is drawn into, centred on the bar's middle.
    QRect knobRect(const QSize& barSize) const;

private:
    int sizeOf(const QRect& rect) const { return drawVertical ? rect.height() : rect.width(); }
    void resize(QRect& rect, int by) const;
    void move(QRect& rect, int by) const;
    /// How much every control of the side can give and still stay above the minimum; a side
    /// without controls sets no limit.
    int room(const QList<QRect>& side, int minimum) const;
};
