/*
 * Builds the preview window from a layout table and wires its controls. The records table sits on
 * a PreviewRecordModel over the shared set, the tree beside it shows the selected record field by
 * field, and a QuShiftControl bar splits the width between them. FillUsingStringList loads a set
 * and refreshes everything; a selection change calls UpdateAll, while a tick change only recounts.
 * watchEngine ties the window to the importer: when the importer's set is replaced or the importer
 * is destroyed, the model turns read-only and the Actions button is disabled.
 */
#include "PreviewWindow.h"

#include "PreviewLinkTarget.h"
#include "PreviewRecordModel.h"
#include "PreviewText.h"
#include "QuShiftControl.h"
#include "import/QuABImporter.h"
#include "platform/UiServices.h"
#include "widgets/EdgeFollower.h"
#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"
#include "widgets/LinkOpener.h"
#include "widgets/QuStandardEvent.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

// The design size of the window: the layout table's rectangles are placed for it, and both the
// edge follower and the bar's width bookkeeping start from it.
const QSize ContentSize(654, 334);

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = PreviewWindow::Controls;

// Where each control starts and which window edges it keeps its distance from. The splitter
// bar and the controls it moves keep only their heights: the bar shares the window's width
// between them (see resizeEvent).
const QList<Control>& controlTable()
{
    // Each entry gives the kind, object name, rectangle at ContentSize, text, flags, the Controls
    // member that receives the widget, and the window edges it follows.
    static const QList<Control> controls {
        { Kind::Own, "RecordsListBox", { 20, 30, 210, 266 }, {}, 0, &Ui::RecordsListBox, Top | Bottom },
        { Kind::Own, "DetailListBox", { 242, 30, 392, 266 }, {}, 0, &Ui::DetailListBox, Top | Bottom },
        // It lies over the detail list, which is empty whenever the text shows.
        { Kind::Label, "HelpDetailStaticText", { 254, 20, 366, 294 },
            QStringLiteral("\n\n\nThis listbox shows details of\nthe selected record.\n\n"
                           "Use the left listbox to select a record."),
            Centred | MultiLine | ClickThrough, &Ui::HelpDetailStaticText, Top | Bottom },
        { Kind::Label, "RecordInfoField", { 20, 8, 311, 20 }, QStringLiteral(" "), 0, &Ui::RecordInfoField,
            Left | Top | Right },
        { Kind::Label, "DetailInfoField", { 425, 8, 209, 20 }, QStringLiteral(" "), RightAligned,
            &Ui::DetailInfoField, Top | Right },
        { Kind::PushButton, "BevelButton1", { 20, 301, 70, 22 }, QStringLiteral("Actions"), NoFocus,
            &Ui::BevelButton1, Left | Bottom },
        { Kind::Own, "QuShiftControl1", { 231, 30, 11, 266 }, {}, 0, &Ui::QuShiftControl1, Top | Bottom },
    };
    return controls;
}

// These menu texts are also what BevelButton1_Action compares against, so changing one text
// changes both the menu and the match.
const QString SelectAll = QStringLiteral("Select all");
const QString SelectNone = QStringLiteral("Select none");
const QString InvertSelection = QStringLiteral("Invert selection");

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // The window deletes itself when closed, so no caller may use a pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void PreviewWindow::Layout()
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    resize(ContentSize);
    setMinimumSize(600, 300);
    setMaximumSize(32000, 32000);
}

void PreviewWindow::CreateControls()
{
    LaidOutFont::apply(this);

    myModel = new PreviewRecordModel(this);
    // A resize moves the controls from where they are, so the splitter bar's moves are kept.
    auto* edges = new EdgeFollower(this, ContentSize, EdgeFollower::Basis::CurrentPlaces);
    LaidOut::build(controlTable(), this, myUi, followEdges(edges));
    // The bar starts placed for ContentSize, and resizeEvent shares out each later width change
    // measured from this value.
    myBarPlacedForWidth = ContentSize.width();

    // setModel creates a new selection model, so the selectionChanged connection below must come
    // after this line.
    myUi.RecordsListBox->setModel(myModel);
    myUi.RecordsListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    myUi.RecordsListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    myUi.RecordsListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    myUi.RecordsListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myUi.RecordsListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myUi.RecordsListBox->setShowGrid(false);
    myUi.RecordsListBox->setWordWrap(false);
    myUi.RecordsListBox->setTextElideMode(Qt::ElideNone);
    myUi.RecordsListBox->setDragEnabled(false);
    myUi.RecordsListBox->verticalHeader()->hide();
    // One fixed row height: the view then never measures a million rows.
    myUi.RecordsListBox->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    myUi.RecordsListBox->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    myUi.RecordsListBox->horizontalHeader()->setStretchLastSection(true);
    // The tick column is 40 pixels wide and the summary column stretches over the rest.
    myUi.RecordsListBox->horizontalHeader()->resizeSection(PreviewRecordModel::UseColumn, 40);

    myUi.DetailListBox->setRootIsDecorated(false);
    myUi.DetailListBox->setUniformRowHeights(true);
    myUi.DetailListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    myUi.DetailListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myUi.DetailListBox->setWordWrap(false);
    myUi.DetailListBox->setTextElideMode(Qt::ElideNone);
    myUi.DetailListBox->setHeaderLabels({ QStringLiteral("Record Details") });

    QPalette grey = myUi.HelpDetailStaticText->palette();
    grey.setColor(QPalette::WindowText, QColor(0x66, 0x67, 0x67));
    myUi.HelpDetailStaticText->setPalette(grey);
    myUi.BevelButton1->setMenu(new QMenu(myUi.BevelButton1));
    myUi.BevelButton1->menu()->setObjectName(QStringLiteral("BevelButton1Menu"));

    // Key presses on the records list reach eventFilter before the table's own handling.
    myUi.RecordsListBox->installEventFilter(this);
    connect(myUi.RecordsListBox, &QAbstractItemView::doubleClicked, this,
        &PreviewWindow::RecordsListBox_DoubleClick);
    // A tick change only recounts and does not rebuild the detail list.
    connect(myModel, &PreviewRecordModel::tickChanged, this, &PreviewWindow::RecordsListBox_CellAction);
    connect(myUi.RecordsListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &PreviewWindow::RecordsListBox_Change);
    connect(myUi.DetailListBox, &QAbstractItemView::doubleClicked, this,
        &PreviewWindow::DetailListBox_DoubleClick);
    connect(myUi.BevelButton1->menu(), &QMenu::triggered, this, &PreviewWindow::BevelButton1_Action);

    BevelButton1_Open();
    QuShiftControl1_Open();
}

void PreviewWindow::BevelButton1_Open()
{
    for (const QString& row : { SelectAll, SelectNone, InvertSelection })
        myUi.BevelButton1->menu()->addAction(row);
}

void PreviewWindow::QuShiftControl1_Open()
{
    // The records list lies left of the bar, and the detail list and the help text lying over it
    // lie right, so a drag moves both of them together.
    myUi.QuShiftControl1->AddLeftControl(myUi.RecordsListBox);
    myUi.QuShiftControl1->AddRightControl(myUi.DetailListBox);
    myUi.QuShiftControl1->AddRightControl(myUi.HelpDetailStaticText);
}

void PreviewWindow::watchEngine(QuABImporter* engine)
{
    myEngine = engine;
    // This is set even for a null engine, so the check below then turns the window read-only at
    // once.
    myWatching = true;
    if (engine) {
        connect(engine, &QuABImporter::recordsReplaced, this, &PreviewWindow::checkStillCurrent);
        // myEngine is a QPointer, so after destruction it reads null and every later check keeps
        // the window read-only.
        connect(engine, &QObject::destroyed, this, &PreviewWindow::turnReadOnly);
    }
    checkStillCurrent();
}

bool PreviewWindow::isReadOnly() const
{
    return myModel->isReadOnly();
}

void PreviewWindow::checkStillCurrent()
{
    // Before watchEngine is called nothing is compared and the window stays editable.
    if (myWatching && (!myEngine || myEngine->GetAllData() != mySList))
        turnReadOnly();
}

void PreviewWindow::turnReadOnly()
{
    myModel->setReadOnly(true);
    // The Actions button is disabled too, since its choices would write ticks on a set the import
    // no longer reads.
    myUi.BevelButton1->setEnabled(false);
}

void PreviewWindow::setDetailColumns()
{
    if (myHeading)
        myUi.DetailListBox->setHeaderLabels({ QStringLiteral("Field"), QStringLiteral("Field Value") });
    else
        myUi.DetailListBox->setHeaderLabels({ QStringLiteral("Field Value") });
    // With a heading record the tree shows name and value, and without one only the value.
    myUi.DetailListBox->setColumnCount(myHeading ? 2 : 1);
}

void PreviewWindow::FillUsingStringList(const RecordSetPtr& records)
{
    mySList = records;
    // The heading is held apart from the set so UpdateAll can pair each field with its name; a
    // null set leaves no heading and one value column.
    myHeading = records ? records->header : QuStringListRef();
    setDetailColumns();
    myModel->setRecords(records);
    // With no rows the detail list is emptied while both info texts keep what they showed.
    if (myModel->rowCount() == 0) {
        myUi.DetailListBox->clear();
        return;
    }
    UpdateAll();
}

int PreviewWindow::selectedRow() const
{
    const QModelIndexList rows = myUi.RecordsListBox->selectionModel()->selectedRows();
    // In single selection at most one row is selected, and an empty selection gives -1, which
    // recordAt turns into a null record.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PreviewWindow::selectRow(int row)
{
    const QModelIndex cell = myModel->index(row, PreviewRecordModel::SummaryColumn);
    // ClearAndSelect with Rows replaces the selection by the whole row, which emits
    // selectionChanged and so runs UpdateAll.
    myUi.RecordsListBox->selectionModel()->setCurrentIndex(
        cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    myUi.RecordsListBox->scrollTo(cell);
}

void PreviewWindow::UpdateAll()
{
    const int row = selectedRow();
    const QuStringListRef record = myModel->recordAt(row);
    if (!record) {
        myUi.DetailListBox->clear();
        myUi.DetailInfoField->setText(QStringLiteral("No record selected."));
    } else {
        setDetailColumns();
        myUi.DetailListBox->clear();
        QList<QTreeWidgetItem*> items;
        // UBound is the last index, so a record with fields 0 to 4 has UBound 4 and gets five
        // items.
        items.reserve(record->UBound() + 1);
        for (int j = 0; j <= record->UBound(); ++j) {
            const QString value = PreviewText::shownStart(record->ItemView(j));
            if (!myHeading) {
                items.append(new QTreeWidgetItem(QStringList { value }));
                continue;
            }
            // Fields beyond the heading get "-" as their name: headings a,b against fields x,y,z
            // show a/x, b/y and -/z.
            const QString name = j <= myHeading->UBound() ? PreviewText::shownStart(myHeading->ItemView(j))
                                                          : QStringLiteral("-");
            items.append(new QTreeWidgetItem(QStringList { name, value }));
        }
        myUi.DetailListBox->addTopLevelItems(items);
        // The number shown counts from 1, so row 0 shows as "Record 1".
        myUi.DetailInfoField->setText(
            PreviewText::detailInfoText(row + 1, myUi.DetailListBox->topLevelItemCount()));
    }
    // The help text shows only while no record is selected, lying over the then empty detail list.
    myUi.HelpDetailStaticText->setVisible(!record);
    UpdateCounters();
}

void PreviewWindow::UpdateCounters()
{
    myUi.RecordInfoField->setText(PreviewText::counterText(myModel->tickedCount()));
}

void PreviewWindow::RecordsListBox_Change()
{
    UpdateAll();
}

void PreviewWindow::RecordsListBox_CellAction(int)
{
    UpdateCounters();
}

void PreviewWindow::RecordsListBox_DoubleClick()
{
    const int row = selectedRow();
    // The row toggled is the selected one, and recordAt returns null when nothing is selected.
    const QuStringListRef record = myModel->recordAt(row);
    if (!record)
        return;
    // The model writes the record's flag and reports the change, which recounts.
    myModel->setTicked(row, !record->IsSelected());
}

void PreviewWindow::RecordsListBox_KeyDown(int key)
{
    if (key != Qt::Key_Space || myModel->rowCount() == 0)
        return;
    const int row = selectedRow();
    // Space selects the first row when none is selected and otherwise the next one; on the last
    // row the selection stays put.
    if (row < 0)
        selectRow(0);
    else if (row < myModel->rowCount() - 1)
        selectRow(row + 1);
}

void PreviewWindow::DetailListBox_DoubleClick()
{
    QTreeWidgetItem* item = myUi.DetailListBox->currentItem();
    const QuStringListRef record = myModel->recordAt(selectedRow());
    if (!item || !item->isSelected() || !record)
        return;
    // Only the value opens anything; the field name next to it is a heading from the file.
    // The row shows only the start of a long value, so the value is taken from the record.
    const int field = myUi.DetailListBox->indexOfTopLevelItem(item);
    // The tree's row index equals the field index because UpdateAll adds one item per field in
    // order, and out-of-range rows are ignored.
    if (field < 0 || field > record->UBound())
        return;
    // The full value, flattened by shownValue, is what gets checked rather than the cut text the
    // row shows.
    const QUrl target = PreviewLinkTarget::forValue(PreviewText::shownValue(record->Item(field)));
    if (target.isValid())
        LinkOpener::open(this, target);
}

void PreviewWindow::BevelButton1_Action(QAction* action)
{
    // The check runs first so that a choice made after the engine replaced its set is refused.
    checkStillCurrent();
    if (!action || !mySList || isReadOnly())
        return;
    const QString choice = action->text();
    // The choice is read once; the loop over a million records does nothing else.
    const bool all = choice.compare(SelectAll, Qt::CaseInsensitive) == 0;
    const bool none = choice.compare(SelectNone, Qt::CaseInsensitive) == 0;
    const bool invert = choice.compare(InvertSelection, Qt::CaseInsensitive) == 0;
    // Any other action text changes no tick, but the window is still refilled below.
    if (all || none || invert) {
        for (const QuStringListRef& record : mySList->records) {
            if (record)
                record->SetSelected(invert ? !record->IsSelected() : all);
        }
    }
    // Refilling resets the model, so every tick shown is read anew; the reset also clears the row
    // selection, so the detail side returns to the help text.
    FillUsingStringList(mySList);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == myUi.RecordsListBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare space is taken here, so Shift+Space or Ctrl+Space still reach the list.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            RecordsListBox_KeyDown(key->key());
            // The list's own space handling would toggle a focused tick or type-ahead search
            // a million summaries for " "; the space only moves on here.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without the bar there is nothing to share.
    if (!myUi.QuShiftControl1)
        return;
    // The records list stretches with the window and the detail side follows its right edge,
    // but a bar dragged far left leaves the records list no room to shrink: the bar then
    // takes the rest from the detail side, so no side leaves the window or slides under the
    // other.
    myUi.QuShiftControl1->shareResize(width() - myBarPlacedForWidth);
    // Example: a resize from 654 to 700 shares a growth of 46, and the next resize is measured
    // from 700.
    myBarPlacedForWidth = width();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Standard window keys are handled first, and anything else goes to QWidget.
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
