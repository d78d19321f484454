/*
 * Drives a shown PreviewWindow with simulated mouse and key input and checks what a user would
 * see. The checks cover the record list's ticks and summaries, the detail list and help text, the
 * two labels, the Actions menu, the draggable bar between the lists, and the read-only state once
 * the importer engine replaces or drops the set. Widgets are found by object name through
 * findChild, so the tests depend on those names. The fixture's RecordingUiServices collects the
 * URLs the window opens and the messages it shows, and its openUrlResult lets a test make an open
 * fail. Session tests replay resizes and drags and check layout rules after every step.
 */
#include "importwindow/PreviewWindow.h"

#include "../import/ImportTestSupport.h"
#include "RecordingUiServices.h"
#include "import/QuABImporter.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A press on the cell first: an item view takes a double-click only on the index it saw pressed.
void doubleClick(QWidget* viewport, const QPoint& point)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
}

// Each test gets a new window, shown at its opening size. The QPointer turns null if the window is
// destroyed during a test, and TearDown's delete of a null pointer does nothing.
class PreviewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new PreviewWindow;
        window->show();
    }
    void TearDown() override { delete window.data(); }

    // A renamed or missing widget makes these helpers return null, and dereferencing that result
    // crashes the test rather than failing it.
    QTableView* records() const { return window->findChild<QTableView*>("RecordsListBox"); }
    QTreeWidget* details() const { return window->findChild<QTreeWidget*>("DetailListBox"); }
    QString text(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    bool helpShown() const { return window->findChild<QLabel*>("HelpDetailStaticText")->isVisible(); }
    QPushButton* actions() const { return window->findChild<QPushButton*>("BevelButton1"); }

    void select(int row)
    {
        // The index is made current and its whole row is selected, the way the window sees a
        // user's choice. Column 1 is the summary column.
        records()->selectionModel()->setCurrentIndex(records()->model()->index(row, 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    int selectedRow() const
    {
        const QModelIndexList rows = records()->selectionModel()->selectedRows();
        // Gives -1 when no row is selected, otherwise the first selected row.
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    Qt::CheckState tick(int row) const
    {
        // The tick is the check state of column 0 in the window's model.
        return records()->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    QPoint tickPoint(int row) const
    {
        // The check box sits at the left of the "Use" cell.
        const QRect cell = records()->visualRect(records()->model()->index(row, 0));
        return QPoint(cell.left() + 10, cell.center().y());
    }
    void clickTick(int row) { QTest::mouseClick(records()->viewport(), Qt::LeftButton, {}, tickPoint(row)); }
    // Triggers the menu item with the matching text without opening the menu. A text that matches
    // nothing does nothing, so a misspelt name only shows up as failed expectations.
    void chooseAction(const QString& row)
    {
        for (QAction* action : actions()->menu()->actions()) {
            if (action->text() == row)
                action->trigger();
        }
    }
    // Reads every column of one top-level detail item; the item must exist.
    QStringList detailRow(int row) const
    {
        QStringList cells;
        const QTreeWidgetItem* item = details()->topLevelItem(row);
        for (int column = 0; column < details()->columnCount(); ++column)
            cells << item->text(column);
        return cells;
    }
    QString detailHeading(int column) const { return details()->headerItem()->text(column); }

    // Created with the fixture before SetUp makes the window, and it outlives the window because
    // TearDown deletes the window first.
    RecordingUiServices ui;
    QPointer<PreviewWindow> window;
};

} // namespace

TEST_F(PreviewWindowTest, OpensEmptyWithTheHelpText)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(window->size(), QSize(654, 334));
    EXPECT_EQ(window->minimumSize(), QSize(600, 300));
    // Both labels start as a single space rather than as empty text.
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral(" "));
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral(" "));
    EXPECT_TRUE(helpShown());
    EXPECT_EQ(details()->columnCount(), 1);
    EXPECT_EQ(detailHeading(0), QStringLiteral("Record Details"));
    EXPECT_EQ(records()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Use"));
    EXPECT_EQ(records()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Summary"));
    EXPECT_EQ(records()->horizontalHeader()->sectionSize(0), 40);
    EXPECT_EQ(actions()->text(), QStringLiteral("Actions"));
    QStringList rows;
    for (QAction* action : actions()->menu()->actions())
        rows << action->text();
    // The menu items are compared in order, not only as a set.
    EXPECT_EQ(rows, QStringList({ "Select all", "Select none", "Invert selection" }));
}

TEST_F(PreviewWindowTest, FillShowsATickAndAOneLineSummaryPerRecord)
{
    const RecordSetPtr set
        = makeRecordSet({ { "Ann", "", "Main St 1\r\nFlat 2" }, { "Bob" }, { "Cy", "cy@example.org" } });
    // Each record carries its own selected flag, and the window shows it as the tick, so two of
    // the three count.
    set->records[1]->SetSelected(false);
    window->FillUsingStringList(set);

    ASSERT_EQ(records()->model()->rowCount(), 3);
    EXPECT_EQ(records()->model()->index(0, 1).data().toString(), QStringLiteral("Ann, , Main St 1 | Flat 2"));
    EXPECT_EQ(tick(0), Qt::Checked);
    EXPECT_EQ(tick(1), Qt::Unchecked);
    // Filling selects no row, so the detail side shows its placeholder text and the help.
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("2 records selected for import"));
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("No record selected."));
    EXPECT_TRUE(helpShown());
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(PreviewWindowTest, AnEmptySetEmptiesTheListsAndLeavesTheTexts)
{
    window->FillUsingStringList(makeRecordSet({ { "Ann" } }));
    select(0);
    // An empty set clears both lists but leaves the labels as the previous fill and selection set
    // them, so they still describe Ann.
    window->FillUsingStringList(makeRecordSet({}));
    EXPECT_EQ(records()->model()->rowCount(), 0);
    EXPECT_EQ(details()->topLevelItemCount(), 0);
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("1 record selected for import"));
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 1: 1 fields"));
}

TEST_F(PreviewWindowTest, TheSelectedRecordShowsFieldByField)
{
    window->FillUsingStringList(makeRecordSet({ { "Ann" }, { "Bob" }, { "Cy", "Lee", "a\nb", "d", "e" } }));
    select(2);
    // Rows are numbered from 1 in the label, so index 2 reads "Record 3".
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 3: 5 fields"));
    EXPECT_FALSE(helpShown());
    ASSERT_EQ(details()->columnCount(), 1);
    // Without headings there is a single column headed "Field Value", and the third field's line
    // end shows as a bar.
    EXPECT_EQ(detailHeading(0), QStringLiteral("Field Value"));
    EXPECT_EQ(detailRow(2), QStringList { "a | b" });

    // With headings: names beside the values, "-" where the headings run out.
    window->FillUsingStringList(
        makeRecordSet({ { "Ann", "ann@example.org", "extra" } }, { "First", "E-mail" }));
    // A new fill drops the previous selection, so the label returns to its placeholder.
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("No record selected."));
    select(0);
    ASSERT_EQ(details()->columnCount(), 2);
    EXPECT_EQ(detailHeading(0), QStringLiteral("Field"));
    EXPECT_EQ(detailHeading(1), QStringLiteral("Field Value"));
    EXPECT_EQ(detailRow(0), QStringList({ "First", "Ann" }));
    EXPECT_EQ(detailRow(2), QStringList({ "-", "extra" }));
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 1: 3 fields"));

    // Clearing the selection empties the detail list and brings back the help.
    records()->selectionModel()->clearSelection();
    EXPECT_TRUE(helpShown());
    EXPECT_EQ(details()->topLevelItemCount(), 0);
}

TEST_F(PreviewWindowTest, TickingWritesTheRecordsOwnFlagAndRecounts)
{
    const RecordSetPtr set = makeRecordSet({ { "Ann" }, { "Bob" }, { "Cy" } });
    window->FillUsingStringList(set);

    // A click on the check box writes straight into the record of the caller's set, which is why
    // the set itself is checked.
    clickTick(1);
    EXPECT_FALSE(set->records[1]->IsSelected());
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("2 records selected for import"));
    clickTick(0);
    clickTick(2);
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral(" No record selected for import"));
    // A second click on the same box ticks it again, and the count goes from zero to one.
    clickTick(2);
    EXPECT_TRUE(set->records[2]->IsSelected());
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("1 record selected for import"));
}

TEST_F(PreviewWindowTest, DoubleClickTogglesTheSelectedRecord)
{
    const RecordSetPtr set = makeRecordSet({ { "Ann" }, { "Bob" } });
    window->FillUsingStringList(set);
    const QPoint summary = records()->visualRect(records()->model()->index(1, 1)).center();
    // The first press selects row 1, then the double-click flips that record's flag. The tick and
    // the count follow, dropping from 2 to 1.
    doubleClick(records()->viewport(), summary);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_FALSE(set->records[1]->IsSelected());
    EXPECT_EQ(tick(1), Qt::Unchecked);
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("1 record selected for import"));
}

TEST_F(PreviewWindowTest, ActionsApplyToEveryRecordAndClearTheSelection)
{
    const RecordSetPtr set = makeRecordSet({ { "a" }, { "b" }, { "c" } });
    set->records[1]->SetSelected(false);
    window->FillUsingStringList(set);
    const auto flags = [&] {
        QList<bool> result;
        for (const QuStringListRef& record : set->records)
            result << record->IsSelected();
        return result;
    };

    // Row 1 is selected first to show that an action clears the selection. Invert turns true,
    // false, true into false, true, false and leaves no row selected.
    select(1);
    chooseAction(QStringLiteral("Invert selection"));
    EXPECT_EQ(flags(), QList<bool>({ false, true, false }));
    EXPECT_EQ(tick(1), Qt::Checked);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("No record selected."));
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("1 record selected for import"));

    chooseAction(QStringLiteral("Select all"));
    EXPECT_EQ(flags(), QList<bool>({ true, true, true }));
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral("3 records selected for import"));

    chooseAction(QStringLiteral("Select none"));
    EXPECT_EQ(flags(), QList<bool>({ false, false, false }));
    EXPECT_EQ(text("RecordInfoField"), QStringLiteral(" No record selected for import"));
}

TEST_F(PreviewWindowTest, SpaceMovesToTheNextRecordAndStopsAtTheLast)
{
    const RecordSetPtr set = makeRecordSet({ { "a" }, { "b" }, { "c" } });
    window->FillUsingStringList(set);
    // The list needs focus for the simulated key to reach it.
    records()->setFocus();
    const auto space = [&] { QTest::keyClick(records(), Qt::Key_Space); };

    // With no row selected, the first space selects row 0.
    space();
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 1: 1 fields"));
    space();
    EXPECT_EQ(selectedRow(), 1);
    space();
    // Row 2 is the last of three, so the fourth space keeps it there.
    space();
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 3: 1 fields"));
    // The space only moves; it never changes a tick.
    for (const QuStringListRef& record : set->records)
        EXPECT_TRUE(record->IsSelected());

    // After an empty fill there is no row for a space to move to.
    window->FillUsingStringList(makeRecordSet({}));
    space();
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(PreviewWindowTest, EverySecondRowIsTinted)
{
    window->FillUsingStringList(makeRecordSet({ { "a" }, { "b" }, { "c" }, { "d" } }));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        for (int column = 0; column < 2; ++column) {
            const QColor colour
                = records()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
            // Rows 1 and 3 get the tint colour and rows 0 and 2 are white, the same in both
            // columns.
            EXPECT_EQ(colour, row % 2 ? QColor(0xE1, 0xEB, 0xFF) : QColor(Qt::white));
        }
    }
}

TEST_F(PreviewWindowTest, DoubleClickOpensOnlySafeValuesAndNeverAHeading)
{
    struct Case
    {
        QStringList header;
        QString value;
        QString opened; // empty: nothing
    };
    // header holds the set's headings; with one heading the detail list has a name column beside
    // the value.
    const QList<Case> cases = {
        { {}, "https://example.org/a", "https://example.org/a" },
        { {}, "HTTP://example.org", "http://example.org" },
        { {}, "ann@example.org", "mailto:ann@example.org" },
        { { "Mail" }, "ann@example.org", "mailto:ann@example.org" },
        { { "Web" }, "http://example.org/", "http://example.org/" },
        // The heading is never opened, whatever it holds.
        { { "https://example.org/heading" }, "plain", "" },
        { { "boss@example.org" }, "plain", "" },
        { {}, "ann@example.org?body=hello", "" },
        { {}, "ann@example.org\r\nBcc: eve@example.org", "" },
        { {}, "file:///etc/passwd", "" },
        { {}, "javascript:alert(1)", "" },
        { {}, "https://example.org/two\nlines", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Cleared for each case so that only this case's opens are counted.
        ui.openedUrls.clear();
        window->FillUsingStringList(makeRecordSet({ { c.value } }, c.header));
        select(0);
        // The item is made current before the double-click, like the press inside doubleClick.
        details()->setCurrentItem(details()->topLevelItem(0));
        // Only the field value is ever passed on, never the heading, whichever cell of the row the
        // double-click hits.
        const QPoint cell = details()->visualItemRect(details()->topLevelItem(0)).center();
        doubleClick(details()->viewport(), cell);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(ui.openedUrls.isEmpty());
        } else {
            ASSERT_EQ(ui.openedUrls.size(), 1);
            EXPECT_EQ(ui.openedUrls.first().toString(QUrl::FullyEncoded), c.opened);
        }
    }
    // Without a mail program the address is offered to copy.
    ui.openUrlResult = false;
    window->FillUsingStringList(makeRecordSet({ { "ann@example.org" } }));
    select(0);
    details()->setCurrentItem(details()->topLevelItem(0));
    doubleClick(details()->viewport(), details()->visualItemRect(details()->topLevelItem(0)).center());
    ASSERT_EQ(ui.messages.size(), 1);
    // When the open fails, one message offers the address, prefixed with "To: ", as copyable text.
    EXPECT_EQ(ui.messages[0].copyable, QStringLiteral("To: ann@example.org"));
    ui.openUrlResult = true;
    // Without a selected row nothing opens.
    ui.openedUrls.clear();
    window->FillUsingStringList(makeRecordSet({ { "ann@example.org" } }));
    // An invalid index, as from a double-click on no item, opens nothing; no row is selected after
    // the fill either.
    emit details()->doubleClicked(QModelIndex());
    EXPECT_TRUE(ui.openedUrls.isEmpty());
}

TEST_F(PreviewWindowTest, AnOlderSetTurnsReadOnlyOnceTheEngineReplacesIt)
{
    // The engine is built with two null arguments and used only to hand over sets.
    QuABImporter engine(nullptr, nullptr);
    engine.AddDataSamplesAndHeader({ makeRecord({ "Ann" }), makeRecord({ "Bob" }) }, {});
    const RecordSetPtr opened = engine.GetAllData();
    window->FillUsingStringList(opened);
    // Watching starts after the fill, and until the engine replaces its set the window still
    // writes ticks.
    window->watchEngine(&engine);
    EXPECT_FALSE(window->isReadOnly());
    clickTick(0);
    EXPECT_FALSE(opened->records[0]->IsSelected());

    // Rows from the database browser replace the set; an empty hand-over counts too.
    engine.AddDataSamplesAndHeader({}, {});
    EXPECT_TRUE(window->isReadOnly());
    // chooseAction triggers the menu item directly, past the disabled button, so the flags checked
    // below show the window itself ignoring the action.
    EXPECT_FALSE(actions()->isEnabled());
    clickTick(1);
    chooseAction(QStringLiteral("Select all"));
    const QPoint summary = records()->visualRect(records()->model()->index(1, 1)).center();
    doubleClick(records()->viewport(), summary);
    // Record 0 keeps the untick from before, and record 1 survives the tick click, Select all and
    // the double-click unchanged.
    EXPECT_FALSE(opened->records[0]->IsSelected());
    EXPECT_TRUE(opened->records[1]->IsSelected());
    // The Use cell also stops offering a check box.
    EXPECT_FALSE(records()->model()->flags(records()->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    // Reading and selecting still work.
    select(1);
    EXPECT_EQ(text("DetailInfoField"), QStringLiteral("Record 2: 1 fields"));
}

TEST_F(PreviewWindowTest, APreviewOfAClosedEngineIsReadOnly)
{
    auto engine = std::make_unique<QuABImporter>(nullptr, nullptr);
    engine->AddDataSamplesAndHeader({ makeRecord({ "Ann" }) }, {});
    window->FillUsingStringList(engine->GetAllData());
    window->watchEngine(engine.get());
    engine.reset();
    // Destroying the watched engine is enough to make the window read-only.
    EXPECT_TRUE(window->isReadOnly());
}

TEST_F(PreviewWindowTest, ResizingStretchesTheRecordsAndMovesTheDetailSide)
{
    // All 100 extra pixels of width go to the records list, from 210 to 310. The bar and the
    // detail list shift right by 100, and the detail list keeps 392. Heights grow by 100 to 366,
    // and the button and the detail label follow the bottom and right edges.
    window->resize(754, 434);
    EXPECT_EQ(records()->geometry(), QRect(20, 30, 310, 366));
    EXPECT_EQ(details()->geometry(), QRect(342, 30, 392, 366));
    EXPECT_EQ(window->findChild<QWidget*>("QuShiftControl1")->geometry(), QRect(331, 30, 11, 366));
    EXPECT_EQ(actions()->geometry(), QRect(20, 401, 70, 22));
    EXPECT_EQ(window->findChild<QLabel*>("DetailInfoField")->geometry(), QRect(525, 8, 209, 20));
}

TEST_F(PreviewWindowTest, DraggingTheBarPassesWidthFromTheDetailsToTheRecords)
{
    QWidget* bar = window->findChild<QWidget*>("QuShiftControl1");
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 100));
    QTest::mouseMove(bar, QPoint(35, 100));
    // 35 - 5.5 drops its fraction: the bar moves by 29.
    EXPECT_EQ(bar->geometry(), QRect(260, 30, 11, 266));
    // Moving the bar by 29 widens the records list from 210 to 239 and narrows the detail list
    // from 392 to 363.
    EXPECT_EQ(records()->width(), 239);
    EXPECT_EQ(details()->geometry(), QRect(271, 30, 363, 266));
    EXPECT_EQ(bar->cursor().shape(), Qt::ClosedHandCursor);
    // A step that would leave the records list 60 wide or less is refused whole.
    QTest::mouseMove(bar, QPoint(-175, 100));
    // From the new position, -175 - 5.5 is a step of about 180, which would leave about 59 pixels.
    // The step is refused outright rather than stopped at 61.
    EXPECT_EQ(bar->geometry().left(), 260);
    EXPECT_EQ(bar->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 100));
    // The release sets the plain arrow, even though the pointer is still over the bar.
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);

    // The records list keeps its new width when the window grows.
    window->resize(704, 334);
    // The 50 extra pixels go to the records list again, from 239 to 289, and the detail list keeps
    // its 363.
    EXPECT_EQ(records()->width(), 289);
    EXPECT_EQ(details()->geometry(), QRect(321, 30, 363, 266));
}

TEST_F(PreviewWindowTest, ControlWClosesTheFrontPreview)
{
    window->activateWindow();
    // Keys are sent only once the window is active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    // Control with a key other than W must leave the window open.
    QCoreApplication::sendEvent(window, &other);
    EXPECT_TRUE(window && window->isVisible());
    // From the records list the key reaches the window as well.
    QTest::keyClick(records(), Qt::Key_W, Qt::ControlModifier);
    // The QPointer test passes both when the window is hidden and when it is deleted.
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(PreviewWindowTest, TheBarDrawsOnlyItsKnobAndShowsTheHands)
{
    QWidget* bar = window->findChild<QWidget*>("QuShiftControl1");
    QImage image(bar->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The bar is rendered onto a transparent image, so any pixel with alpha is something the bar
    // drew.
    bar->render(&image, {}, {}, QWidget::RenderFlags());
    qsizetype drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                ++drawn;
                // The knob is 8 by 8 with rows 129 to 136, centred on the bar's 266-pixel height.
                EXPECT_TRUE(QRect(1, 129, 8, 8).contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(drawn, 0);

    // Entering the bar shows the open hand before any press.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_EQ(bar->cursor().shape(), Qt::OpenHandCursor);
    // A press without a drag keeps the open hand.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(bar->cursor().shape(), Qt::OpenHandCursor);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 100));
    // Releasing returns to the plain arrow, as at the end of a drag.
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
}

namespace {

// One step of a user's session with the window: a resize to a size, or a drag of the bar.
struct SessionStep
{
    enum Kind { Resize, Drag } kind;
    QSize size; // Resize
    int by = 0; // Drag: how far to the right (left where negative)
};

SessionStep resizeTo(int width, int height)
{
    // Brace initialisation leaves by at 0.
    return { SessionStep::Resize, QSize(width, height) };
}
SessionStep drag(int by)
{
    // The size stays empty for a drag step.
    return { SessionStep::Drag, {}, by };
}

class PreviewWindowSessionTest : public PreviewWindowTest
{
protected:
    // Finds any named child widget, including the bar and the help text, which have no typed
    // helper.
    QWidget* control(const char* name) const { return window->findChild<QWidget*>(name); }

    // Drags the bar in steps of a few pixels, as a mouse does; a step the bar refuses ends the
    // drag, so a long drag stops at the bar's limit.
    void dragBar(int by)
    {
        QWidget* bar = control("QuShiftControl1");
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 100));
        const int direction = by < 0 ? -1 : 1;
        // Steps of 10 come first, then single pixels. A refused 10-pixel step drops to 1-pixel
        // steps, which can still creep up to the limit, and only a refused 1-pixel step ends the
        // drag.
        for (int step : { 10, 1 }) {
            while (direction * by >= step) {
                const int left = bar->x();
                // 5.5 is the bar's middle: the mouse 'step' past it moves the bar by 'step'.
                QTest::mouseMove(bar, QPoint(direction < 0 ? 5 - step : 6 + step, 100));
                if (bar->x() == left)
                    break;
                by -= bar->x() - left;
            }
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 100));
    }

    // Everything lies inside the window; the lists, the bar, the texts and the button never
    // overlap; the bar keeps its distances to the lists beside it; both sides stay wider than
    // the bar's minimum; the help text lies over the detail list.
    void expectSaneLayout()
    {
        // The help text is left out because it lies over the detail list on purpose.
        const char* solid[] = { "RecordsListBox", "QuShiftControl1", "DetailListBox", "RecordInfoField",
            "DetailInfoField", "BevelButton1" };
        for (const char* name : solid) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(window->rect().contains(control(name)->geometry()));
            for (const char* other : solid) {
                if (other != name) {
                    // Comparing pointers is enough: both loops walk the same array, so a name is
                    // skipped only against itself.
                    EXPECT_FALSE(control(name)->geometry().intersects(control(other)->geometry())) << other;
                }
            }
        }
        const QRect records = control("RecordsListBox")->geometry();
        const QRect bar = control("QuShiftControl1")->geometry();
        const QRect detail = control("DetailListBox")->geometry();
        const QRect help = control("HelpDetailStaticText")->geometry();
        // right() is the last pixel inside a rect, so a difference of 2 leaves one free pixel
        // between the list and the bar, while 1 means the bar and the detail list touch. The 21
        // leaves a 20-pixel margin, as in 654 - 633 at the opening size.
        EXPECT_EQ(bar.left() - records.right(), 2);
        EXPECT_EQ(detail.left() - bar.right(), 1);
        EXPECT_EQ(window->width() - detail.right(), 21);
        EXPECT_EQ(help.left() - detail.left(), 12);
        EXPECT_EQ(detail.right() - help.right(), 14);
        // The bound matches the drag limit, so 61 is the narrowest records list allowed.
        EXPECT_GT(records.width(), 60);
        EXPECT_GT(help.width(), 60);
    }
};

} // namespace

TEST_F(PreviewWindowSessionTest, DragsAndResizesKeepBothSidesInsideAndApart)
{
    struct Session
    {
        const char* name;
        QList<SessionStep> steps;
    };
    const QList<Session> sessions = {
        { "bar far left in a wide window, then the smallest window and back",
            { resizeTo(1600, 900), drag(-2000), resizeTo(600, 300), resizeTo(1600, 900) } },
        { "the same shrunk in steps",
            { resizeTo(1600, 900), drag(-2000), resizeTo(1300, 800), resizeTo(900, 500), resizeTo(600, 300),
                resizeTo(700, 400) } },
        { "bar far right in a wide window, then the smallest window and back",
            { resizeTo(1600, 900), drag(2000), resizeTo(600, 300), resizeTo(1600, 900) } },
        { "far left in the smallest window, wider, far left again, smallest",
            { resizeTo(600, 300), drag(-500), resizeTo(1000, 600), drag(-500), resizeTo(600, 300) } },
        { "far right, smallest, far left, widest, far right, smallest",
            { drag(800), resizeTo(600, 300), drag(-800), resizeTo(1800, 1000), drag(2000), resizeTo(600, 300),
                drag(-100) } },
        { "wide, halfway left, narrow, halfway right, opening size",
            { resizeTo(1200, 600), drag(-600), resizeTo(640, 320), drag(200), resizeTo(654, 334) } },
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.name);
        // Each session starts from a new window at its opening size, so one session's bar position
        // never carries into the next.
        delete window.data();
        window = new PreviewWindow;
        window->show();
        window->FillUsingStringList(makeRecordSet({ { "Ann", "Lee" }, { "Bob" } }));
        int stepNumber = 0;
        for (const SessionStep& step : session.steps) {
            SCOPED_TRACE(++stepNumber);
            if (step.kind == SessionStep::Resize) {
                window->resize(step.size);
                // ASSERT stops the session at once, because layout checks against a window of
                // another size would mislead.
                ASSERT_EQ(window->size(), step.size);
            } else {
                dragBar(step.by);
            }
            expectSaneLayout();
        }
    }
}

TEST_F(PreviewWindowSessionTest, AShrinkPastTheRecordsListsMinimumNarrowsTheDetailSide)
{
    window->resize(1600, 334);
    // At 1600 wide the records list is 1156 wide before the drag.
    dragBar(-2000);
    // The bar stops where the records list keeps its 61 pixels.
    EXPECT_EQ(records()->geometry(), QRect(20, 30, 61, 266));
    window->resize(600, 300);
    // At 1600 the detail list is 1487 wide. Shrinking by 1000 cannot narrow the records list below
    // 61, so all 1000 pixels come off the details, leaving 487. Heights drop to 300 - 68 = 232.
    EXPECT_EQ(records()->geometry(), QRect(20, 30, 61, 232));
    EXPECT_EQ(control("QuShiftControl1")->geometry(), QRect(82, 30, 11, 232));
    EXPECT_EQ(details()->geometry(), QRect(93, 30, 487, 232));
    // Growing again, the records list takes the new width, as it does from the opening size.
    window->resize(1600, 334);
    // The 1000 pixels come back to the records list, from 61 to 1061, and the detail list moves
    // right by 1000 but keeps its 487.
    EXPECT_EQ(records()->geometry(), QRect(20, 30, 1061, 266));
    EXPECT_EQ(details()->geometry(), QRect(1093, 30, 487, 266));
}
