/*
 * Tests the LaidOut builder. Each Control row gives a kind, an object name, a rectangle, text,
 * style flags and, optionally, a member of a controls struct. make creates a widget for one row,
 * and bindAll stores each made widget in its row's typed member, returning a list of problems.
 * build does both and stops the program if any problem is found. The tests cover typed binding,
 * array elements, each problem message, optional trailing members and subclass members.
 */
#include "widgets/LaidOutBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace LaidOut;

// The members rows bind into. Choice is an array whose elements are bound one at a time.
struct Controls
{
    QLabel* Caption = nullptr;
    std::array<QComboBox*, 2> Choice {};
    QTreeView* List = nullptr;
};

// A different struct. Binding one of its members next to Controls rows is reported as a problem.
struct OtherControls
{
    QLabel* Caption = nullptr;
};

// A button that takes something more: a bound member of a subclass makes the subclass.
class SpecialButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

struct ButtonControls
{
    SpecialButton* Button = nullptr;
};

// Makes each row's widget and binds them, returning the problems instead of stopping like build
// does. optional is how many trailing members may stay unbound.
Problems bindRows(const QList<Control>& rows, Controls& ui, int optional = 0)
{
    QWidget window;
    QList<QWidget*> made;
    for (const Control& row : rows)
        made << make(row, &window);
    return bindAll(rows, made, ui, optional);
}

// The Note row names no member and stays unbound, which is not a problem. The Choice rows bind
// elements 0 and 1 as a member and index pair.
const QList<Control> goodRows {
    { Kind::Label, "Caption", { 0, 0, 10, 10 }, QStringLiteral("Hello"), Bold, &Controls::Caption },
    { Kind::Label, "Note", { 0, 10, 10, 10 }, QStringLiteral("unbound") },
    { Kind::PopupMenu, "Choice", { 0, 20, 10, 10 }, {}, 0, { &Controls::Choice, 0 } },
    { Kind::PopupMenu, "Choice", { 0, 30, 10, 10 }, {}, 0, { &Controls::Choice, 1 } },
    { Kind::Own, "List", { 0, 40, 10, 10 }, {}, 0, &Controls::List },
};

} // namespace

TEST(LaidOutBuilder, BindsEveryRowIntoItsTypedMember)
{
    QWidget window;
    Controls ui;
    const QList<QWidget*> made = build(goodRows, &window, ui);
    // build returns the widgets in row order, so made[i] belongs to goodRows[i].
    ASSERT_EQ(made.size(), goodRows.size());
    EXPECT_EQ(ui.Caption, made[0]);
    EXPECT_EQ(ui.Caption->text(), QStringLiteral("Hello"));
    EXPECT_TRUE(ui.Caption->font().bold());
    EXPECT_EQ(ui.Choice[0], made[2]);
    EXPECT_EQ(ui.Choice[1], made[3]);
    EXPECT_EQ(ui.List, made[4]);
    EXPECT_EQ(ui.List->objectName(), QStringLiteral("List"));
    // The widget takes its object name and geometry from the row.
    EXPECT_EQ(ui.List->geometry(), QRect(0, 40, 10, 10));
}

TEST(LaidOutBuilder, ReportsEveryWrongOrMissingBinding)
{
    const Control caption = goodRows[0];
    const Control note = goodRows[1];
    const Control choice0 = goodRows[2];
    const Control choice1 = goodRows[3];
    const Control list = goodRows[4];
    struct Case
    {
        const char* what;
        QList<Control> rows;
        QString problem;
    };
    // The last case leaves Choice[1] unbound, and the problem names the missing member by number
    // and by the struct's type name.
    const Case cases[] = {
        { "a check box bound to a label member",
            { { Kind::CheckBox, "Caption", {}, {}, 0, &Controls::Caption }, choice0, choice1, list },
            QStringLiteral("Caption: the control is not of its member's class") },
        { "a member bound twice",
            { caption, choice0, choice1, list, { Kind::Label, "Again", {}, {}, 0, &Controls::Caption } },
            QStringLiteral("Again: its member is bound already") },
        { "an element past the array's end",
            { caption, choice0, choice1, list,
                { Kind::PopupMenu, "Choice", {}, {}, 0, { &Controls::Choice, 2 } } },
            QStringLiteral("Choice[2]: no such element in its member array") },
        { "a member of another window's controls",
            { caption, choice0, choice1, list, { Kind::Label, "Stray", {}, {}, 0, &OtherControls::Caption } },
            QStringLiteral("Stray: its member belongs to another window's controls") },
        { "a member no row binds", { caption, note, choice0, list },
            QStringLiteral("no row binds member 3 of %1").arg(QLatin1String(typeid(Controls).name())) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controls ui;
        const Problems problems = bindRows(c.rows, ui);
        EXPECT_TRUE(problems.contains(c.problem)) << problems.join(" / ").toStdString();
    }
}

TEST(LaidOutBuilder, LetsTheLastMembersStayEmptyWhenOptional)
{
    Controls ui;
    const QList<Control> rows { goodRows[0], goodRows[2], goodRows[3] };
    // With one optional member, the last member, List, may stay unbound with no problems.
    EXPECT_EQ(bindRows(rows, ui, 1), Problems());
    EXPECT_EQ(ui.List, nullptr);
}

TEST(LaidOutBuilder, MakesTheMembersSubclassOfTheKindsClass)
{
    QWidget window;
    ButtonControls ui;
    build({ { Kind::PushButton, "Button", { 1, 2, 30, 20 }, QStringLiteral("Go"), Disabled,
              &ButtonControls::Button } },
        &window, ui);
    ASSERT_NE(ui.Button, nullptr);
    // The member's type is a QPushButton subclass, yet it gets a widget of that type. The text and
    // the Disabled flag are applied to it.
    EXPECT_EQ(ui.Button->text(), QStringLiteral("Go"));
    EXPECT_FALSE(ui.Button->isEnabled());
}

TEST(LaidOutBuilderDeathTest, StopsTheProgramAsTheWindowIsBuiltOnABindingProblem)
{
    const auto buildWithAStrayCheckBox = [] {
        QWidget window;
        Controls ui;
        QList<Control> rows = goodRows;
        rows[0] = { Kind::CheckBox, "Caption", {}, {}, 0, &Controls::Caption };
        build(rows, &window, ui);
    };
    // build ends the program with the problem text.
    EXPECT_DEATH(buildWithAStrayCheckBox(), "Caption: the control is not of its member's class");
}

#include "LaidOutBuilderTest.moc"
