#include "importwindow/ShiftControlModel.h"

#include <gtest/gtest.h>

namespace {

// A bar 11 wide between one 100-wide control on each side, as the preview lays it out.
struct ShiftControlModelTest : ::testing::Test
{
    ShiftControlModel model;
    QRect bar { 120, 30, 11, 200 };
    QList<QRect> left { QRect(20, 30, 100, 200) };
    QList<QRect> right { QRect(131, 30, 100, 200) };
};

} // namespace

TEST_F(ShiftControlModelTest, RefusesAStepThatLeavesAControlAtItsMinimum)
{
    struct Case
    {
        int offset;
        bool valid;
    };
    // 100 wide, minimum 60: 61 is the narrowest a control may become, on either side.
    const Case cases[]
        = { { -39, true }, { -40, false }, { -80, false }, { 39, true }, { 40, false }, { 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(model.BothWidthValid(c.offset, left, right), c.valid);
    }
}

TEST_F(ShiftControlModelTest, AcceptedStepMovesTheBarGrowsLeftAndMovesThenShrinksRight)
{
    ASSERT_TRUE(model.step(-39, bar, left, right));
    EXPECT_EQ(bar, QRect(81, 30, 11, 200));
    EXPECT_EQ(left[0], QRect(20, 30, 61, 200));
    EXPECT_EQ(right[0], QRect(92, 30, 139, 200));
    // The right control keeps its right edge: it moved and shrank by the same amount.
    EXPECT_EQ(right[0].right(), QRect(131, 30, 100, 200).right());
}

TEST_F(ShiftControlModelTest, AFastDragPastTheLimitIsRefusedWholeNotCutBack)
{
    ASSERT_TRUE(model.step(-20, bar, left, right));
    const QRect barBefore = bar;
    const QList<QRect> leftBefore = left, rightBefore = right;
    EXPECT_FALSE(model.step(-25, bar, left, right)); // would leave 55
    EXPECT_EQ(bar, barBefore);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
}

TEST_F(ShiftControlModelTest, EverySideControlCountsAndTheGrowingSideToo)
{
    // A second right control already at its minimum blocks every move that does not lift
    // it above the minimum in one step; the first right control alone would allow them.
    right.append(QRect(131, 0, 60, 20));
    EXPECT_FALSE(model.BothWidthValid(0, left, right));
    EXPECT_FALSE(model.BothWidthValid(1, left, right));
    EXPECT_TRUE(model.BothWidthValid(-1, left, right));
    // A left control at its minimum blocks the moves that do not lift it.
    EXPECT_FALSE(model.BothWidthValid(0, { QRect(0, 0, 60, 10) }, {}));
    EXPECT_TRUE(model.BothWidthValid(1, { QRect(0, 0, 60, 10) }, {}));
}

TEST_F(ShiftControlModelTest, EmptySidesSetNoLimit)
{
    EXPECT_TRUE(model.BothWidthValid(-100000, {}, {}));
    QList<QRect> none;
    ASSERT_TRUE(model.step(-500, bar, none, none));
    EXPECT_EQ(bar.left(), -380);
    // One side empty: only the other limits.
    EXPECT_TRUE(model.BothWidthValid(-39, left, {}));
    EXPECT_FALSE(model.BothWidthValid(-40, left, {}));
    EXPECT_TRUE(model.BothWidthValid(1000, {}, {}) && !model.BothWidthValid(40, {}, right));
}

TEST_F(ShiftControlModelTest, MinimaOfZeroStillKeepOnePixel)
{
    model.leftMinimum = 0;
    model.rightMinimum = 0;
    EXPECT_TRUE(model.BothWidthValid(-99, left, right));
    EXPECT_FALSE(model.BothWidthValid(-100, left, right));
    EXPECT_FALSE(model.BothWidthValid(100, left, right));
}

TEST_F(ShiftControlModelTest, AHorizontalBarWorksOnHeightsAndTops)
{
    model.drawVertical = true;
    QRect hbar(20, 100, 200, 11);
    QList<QRect> top { QRect(20, 0, 50, 100) };
    QList<QRect> bottom { QRect(20, 111, 50, 100) };
    EXPECT_FALSE(model.BothWidthValid(-40, top, bottom));
    ASSERT_TRUE(model.step(30, hbar, top, bottom));
    EXPECT_EQ(hbar, QRect(20, 130, 200, 11));
    EXPECT_EQ(top[0], QRect(20, 0, 50, 130));
    EXPECT_EQ(bottom[0], QRect(20, 141, 50, 70));
}

TEST_F(ShiftControlModelTest, AResizeStretchesTheLeftSideUntilItReachesItsMinimum)
{
    struct Case
    {
        int grow;
        int barLeft;
        int leftWidth;
        int rightLeft;
        int rightWidth;
    };
    // The left control is 100 wide and may give 39; the right one keeps its far edge.
    const Case cases[] = {
        { 0, 120, 100, 131, 100 },
        { 50, 170, 150, 181, 100 },
        { -39, 81, 61, 92, 100 },
        // Past the left side's room the right side gives the rest and the bar stays put.
        { -40, 81, 61, 92, 99 },
        { -70, 81, 61, 92, 69 },
        // Only a window narrower than both minima takes the right side below its minimum,
        // and never below nothing.
        { -200, 81, 61, 92, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grow);
        QRect b = bar;
        QList<QRect> l = left, r = right;
        model.resized(c.grow, b, l, r);
        EXPECT_EQ(b, QRect(c.barLeft, 30, 11, 200));
        EXPECT_EQ(l[0], QRect(20, 30, c.leftWidth, 200));
        EXPECT_EQ(r[0], QRect(c.rightLeft, 30, c.rightWidth, 200));
    }
}

TEST_F(ShiftControlModelTest, AResizeBackAfterAShrinkGivesTheGrowthToTheLeftSide)
{
    right.append(QRect(143, 20, 74, 220)); // a second right control goes with the first
    model.resized(-60, bar, left, right);
    EXPECT_EQ(left[0].width(), 61);
    EXPECT_EQ(right, QList<QRect>({ QRect(92, 30, 79, 200), QRect(104, 20, 53, 220) }));
    model.resized(60, bar, left, right);
    EXPECT_EQ(bar, QRect(141, 30, 11, 200));
    EXPECT_EQ(left[0], QRect(20, 30, 121, 200));
    EXPECT_EQ(right, QList<QRect>({ QRect(152, 30, 79, 200), QRect(164, 20, 53, 220) }));
    // The sides still meet at the bar.
    EXPECT_EQ(left[0].right() + 1, bar.left());
    EXPECT_EQ(bar.right() + 1, right[0].left());
}

TEST_F(ShiftControlModelTest, AResizeOfAHorizontalBarWorksOnHeights)
{
    model.drawVertical = true;
    QRect hbar(20, 100, 200, 11);
    QList<QRect> top { QRect(20, 0, 50, 100) };
    QList<QRect> bottom { QRect(20, 111, 50, 100) };
    model.resized(-50, hbar, top, bottom);
    EXPECT_EQ(hbar, QRect(20, 61, 200, 11));
    EXPECT_EQ(top[0], QRect(20, 0, 50, 61));
    EXPECT_EQ(bottom[0], QRect(20, 72, 50, 89));
}

TEST(ShiftControlModel, OffsetDropsTheFractionSoAMouseAtRestStaysPut)
{
    ShiftControlModel model;
    const QSize bar(11, 266);
    struct Case
    {
        int x;
        int offset;
    };
    // Half of 11 is 5.5: a mouse at 5 or 6 is at rest; 5 - 5.5 must not round to -1.
    const Case cases[] = { { 5, 0 }, { 6, 0 }, { 0, -5 }, { 10, 4 }, { 30, 24 }, { -20, -25 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(model.offsetFor(QPoint(c.x, 100), bar), c.offset);
    }
    model.drawVertical = true;
    EXPECT_EQ(model.offsetFor(QPoint(500, 140), bar), 7);
}

TEST(ShiftControlModel, KnobIsAnEightPixelSquareAroundTheMiddle)
{
    ShiftControlModel model;
    EXPECT_EQ(model.knobRect(QSize(11, 266)), QRect(1, 129, 8, 8));
    model.drawVertical = true;
    EXPECT_EQ(model.knobRect(QSize(200, 11)), QRect(96, 1, 8, 8));
}
