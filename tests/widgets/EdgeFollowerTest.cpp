/*
 * Tests EdgeFollower in two ways. The static placed function works out a control's rectangle from
 * its laid-out rectangle, the edges it follows and the window's growth. An EdgeFollower attached
 * to a window keeps each followed control's laid-out rectangle and places the control again on
 * every resize, measuring growth from the size it was built with. With Basis::CurrentPlaces, it
 * starts from where the controls stand now instead.
 */
#include "widgets/EdgeFollower.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Edge = EdgeFollower::Edge;

TEST(EdgeFollower, PlacesARectangleByTheEdgesItFollows)
{
    // For example, following only right and bottom with growth 50 by 20 moves x from 20 to 70 and
    // y from 30 to 50.
    const QRect laidOut(20, 30, 100, 40);
    const struct
    {
        const char* what;
        int edges;
        QSize grow;
        QRect expected;
    } cases[] = {
        { "none stays", 0, { 50, 20 }, laidOut },
        { "left and top stay", Edge::LeftTop, { 50, 20 }, laidOut },
        { "all stretch", Edge::AllEdges, { 50, 20 }, { 20, 30, 150, 60 } },
        { "left and right stretch across", Edge::Left | Edge::Right, { 50, 20 }, { 20, 30, 150, 40 } },
        { "top and bottom stretch down", Edge::Top | Edge::Bottom, { 50, 20 }, { 20, 30, 100, 60 } },
        { "right moves across", Edge::Top | Edge::Right, { 50, 20 }, { 70, 30, 100, 40 } },
        { "bottom moves down", Edge::Left | Edge::Bottom, { 50, 20 }, { 20, 50, 100, 40 } },
        { "right and bottom move", Edge::Right | Edge::Bottom, { 50, 20 }, { 70, 50, 100, 40 } },
        { "shrinking narrows", Edge::AllEdges, { -30, -10 }, { 20, 30, 70, 30 } },
        { "shrinking moves back", Edge::Right | Edge::Bottom, { -30, -10 }, { -10, 20, 100, 40 } },
        { "shrinking far below stops at nothing", Edge::AllEdges, { -150, -60 }, { 20, 30, 0, 0 } },
        { "shrinking far below moves off", Edge::Right | Edge::Bottom, { -150, -60 },
            { -130, -30, 100, 40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EdgeFollower::placed(laidOut, c.edges, c.grow), c.expected);
    }
}

// A shown 200 by 100 window with one child named "control", so follow can find it by name.
class EdgeFollowerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        control = new QWidget(window.get());
        control->setObjectName(QStringLiteral("control"));
        window->show();
    }

    std::unique_ptr<QWidget> window;
    QWidget* control = nullptr;
};

TEST_F(EdgeFollowerWindow, StartsEachResizeFromTheLaidOutRectangles)
{
    // The size given is the window's laid-out size, and growth is measured from it.
    auto* edges = new EdgeFollower(window.get(), { 200, 100 });
    edges->follow("control", { 10, 10, 50, 20 }, Edge::Left | Edge::Top | Edge::Right);
    EXPECT_EQ(control->geometry(), QRect(10, 10, 50, 20));

    window->resize(300, 150);
    // Width 50 plus growth 100 gives 150. The top does not move because the bottom edge is not
    // followed.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 150, 20));
    // What else moved the control is undone, and shrinking to nothing and back loses nothing.
    control->move(40, 40);
    window->resize(100, 100);
    // Growth of -100 gives a width of 50 - 100, which stops at 0. The move to 40,40 is undone.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 0, 20));
    window->resize(210, 100);
    // Growth of 10 gives width 60. The earlier clamp to 0 is not carried over.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 60, 20));

    // A control followed later is placed for the present size at once.
    auto* late = new QWidget(window.get());
    edges->follow(late, { 150, 70, 40, 20 }, Edge::Right | Edge::Bottom);
    // The window is 210 wide now, so x is 150 + 10.
    EXPECT_EQ(late->geometry(), QRect(160, 70, 40, 20));
    // A control that is gone is left out.
    delete late;
    window->resize(220, 100);
    // Growth of 20 gives width 70, and the deleted widget is skipped.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 70, 20));
}

TEST_F(EdgeFollowerWindow, FromTheCurrentPlacesKeepsOtherMoves)
{
    // With Basis::CurrentPlaces, each resize applies the change in size to the control's present
    // rectangle.
    auto* edges = new EdgeFollower(window.get(), { 200, 100 }, EdgeFollower::Basis::CurrentPlaces);
    edges->follow(control, { 10, 10, 50, 20 }, Edge::Left | Edge::Top | Edge::Right);
    window->resize(300, 150);
    EXPECT_EQ(control->geometry(), QRect(10, 10, 150, 20));
    // A splitter bar gave the control 30 pixels; they stay through the next resizes.
    control->setGeometry(10, 10, 180, 20);
    window->resize(250, 150);
    // The window shrinks by 50, so 180 becomes 130.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 130, 20));
    window->resize(300, 120);
    // The width grows back to 180. The height change does nothing because the bottom edge is not
    // followed.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 180, 20));
}

} // namespace
