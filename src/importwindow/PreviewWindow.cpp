#include "PreviewWindow.h"

#include "PreviewLinkTarget.h"
#include "PreviewRecordModel.h"
#include "PreviewText.h"
#include "QuShiftControl.h"
#include "app/EdgeFollower.h"
#include "app/LaidOutFont.h"
#include "app/QuStandardEvent.h"
#include "import/QuABImporter.h"
#include "platform/UiServices.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

const QSize kContentSize(654, 334);

using enum EdgeFollower::Edge;

struct ControlPlace
{
    const char* name;
    QRect geometry;
    int anchors;
    // The splitter bar and the controls it moves: the bar shares the window's width between
    // them, so the edge follower keeps only their heights.
    bool besideBar;
};

// Where each control starts and which window edges it keeps its distance from.
const ControlPlace kPlaces[] = {
    { "RecordsListBox", { 20, 30, 210, 266 }, Left | Top | Right | Bottom, true },
    { "DetailListBox", { 242, 30, 392, 266 }, Top | Right | Bottom, true },
    { "HelpDetailStaticText", { 254, 20, 366, 294 }, Top | Right | Bottom, true },
    { "RecordInfoField", { 20, 8, 311, 20 }, Left | Top | Right, false },
    { "DetailInfoField", { 425, 8, 209, 20 }, Top | Right, false },
    { "BevelButton1", { 20, 301, 70, 22 }, Left | Bottom, false },
    { "QuShiftControl1", { 231, 30, 11, 266 }, Top | Right | Bottom, true },
};

const QString kSelectAll = QStringLiteral("Select all");
const QString kSelectNone = QStringLiteral("Select none");
const QString kInvertSelection = QStringLiteral("Invert selection");

QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(QStringLiteral(" "), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void PreviewWindow::Layout()
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    resize(kContentSize);
    setMinimumSize(600, 300);
    setMaximumSize(32000, 32000);
}

void PreviewWindow::CreateControls()
{
    LaidOutFont::apply(this);

    m_model = new PreviewRecordModel(this);
    RecordsListBox = new QTableView(this);
    RecordsListBox->setModel(m_model);
    RecordsListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    RecordsListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    RecordsListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RecordsListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RecordsListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RecordsListBox->setShowGrid(false);
    RecordsListBox->setWordWrap(false);
    RecordsListBox->setTextElideMode(Qt::ElideNone);
    RecordsListBox->setDragEnabled(false);
    RecordsListBox->verticalHeader()->hide();
    // One fixed row height: the view then never measures a million rows.
    RecordsListBox->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    RecordsListBox->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    RecordsListBox->horizontalHeader()->setStretchLastSection(true);
    RecordsListBox->horizontalHeader()->resizeSection(PreviewRecordModel::UseColumn, 40);

    DetailListBox = new QTreeWidget(this);
    DetailListBox->setRootIsDecorated(false);
    DetailListBox->setUniformRowHeights(true);
    DetailListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    DetailListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DetailListBox->setWordWrap(false);
    DetailListBox->setTextElideMode(Qt::ElideNone);
    DetailListBox->setHeaderLabels({ QStringLiteral("Record Details") });

    HelpDetailStaticText = new QLabel(this);
    HelpDetailStaticText->setTextFormat(Qt::PlainText);
    HelpDetailStaticText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    HelpDetailStaticText->setWordWrap(true);
    HelpDetailStaticText->setText(
        QStringLiteral("\n\n\nThis listbox shows details of\nthe selected record.\n\n"
                       "Use the left listbox to select a record."));
    QPalette grey = HelpDetailStaticText->palette();
    grey.setColor(QPalette::WindowText, QColor(0x66, 0x67, 0x67));
    HelpDetailStaticText->setPalette(grey);
    // It lies over the detail list, which is empty whenever the text shows.
    HelpDetailStaticText->setAttribute(Qt::WA_TransparentForMouseEvents);

    RecordInfoField = makeLabel(this, "RecordInfoField", Qt::AlignLeft);
    DetailInfoField = makeLabel(this, "DetailInfoField", Qt::AlignRight);

    BevelButton1 = new QPushButton(QStringLiteral("Actions"), this);
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton1->setMenu(new QMenu(BevelButton1));

    QuShiftControl1 = new QuShiftControl(this);

    RecordsListBox->setObjectName(QStringLiteral("RecordsListBox"));
    DetailListBox->setObjectName(QStringLiteral("DetailListBox"));
    HelpDetailStaticText->setObjectName(QStringLiteral("HelpDetailStaticText"));
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    BevelButton1->menu()->setObjectName(QStringLiteral("BevelButton1Menu"));
    QuShiftControl1->setObjectName(QStringLiteral("QuShiftControl1"));
    // A resize moves the controls from where they are, so the splitter bar's moves are kept.
    auto* edges = new EdgeFollower(this, kContentSize, EdgeFollower::Basis::CurrentPlaces);
    for (const ControlPlace& place : kPlaces)
        edges->follow(
            place.name, place.geometry, place.besideBar ? place.anchors & (Top | Bottom) : place.anchors);
    m_barPlacedForWidth = kContentSize.width();

    RecordsListBox->installEventFilter(this);
    connect(
        RecordsListBox, &QAbstractItemView::doubleClicked, this, &PreviewWindow::RecordsListBox_DoubleClick);
    connect(m_model, &PreviewRecordModel::tickChanged, this, &PreviewWindow::RecordsListBox_CellAction);
    connect(RecordsListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &PreviewWindow::RecordsListBox_Change);
    connect(
        DetailListBox, &QAbstractItemView::doubleClicked, this, &PreviewWindow::DetailListBox_DoubleClick);
    connect(BevelButton1->menu(), &QMenu::triggered, this, &PreviewWindow::BevelButton1_Action);

    BevelButton1_Open();
    QuShiftControl1_Open();
}

void PreviewWindow::BevelButton1_Open()
{
    for (const QString& row : { kSelectAll, kSelectNone, kInvertSelection })
        BevelButton1->menu()->addAction(row);
}

void PreviewWindow::QuShiftControl1_Open()
{
    QuShiftControl1->AddLeftControl(RecordsListBox);
    QuShiftControl1->AddRightControl(DetailListBox);
    QuShiftControl1->AddRightControl(HelpDetailStaticText);
}

void PreviewWindow::watchEngine(QuABImporter* engine)
{
    m_engine = engine;
    m_watching = true;
    if (engine) {
        connect(engine, &QuABImporter::recordsReplaced, this, &PreviewWindow::checkStillCurrent);
        connect(engine, &QObject::destroyed, this, &PreviewWindow::turnReadOnly);
    }
    checkStillCurrent();
}

bool PreviewWindow::isReadOnly() const
{
    return m_model->isReadOnly();
}

void PreviewWindow::checkStillCurrent()
{
    if (m_watching && (!m_engine || m_engine->GetAllData() != mySList))
        turnReadOnly();
}

void PreviewWindow::turnReadOnly()
{
    m_model->setReadOnly(true);
    BevelButton1->setEnabled(false);
}

void PreviewWindow::setDetailColumns()
{
    if (myHeading)
        DetailListBox->setHeaderLabels({ QStringLiteral("Field"), QStringLiteral("Field Value") });
    else
        DetailListBox->setHeaderLabels({ QStringLiteral("Field Value") });
    DetailListBox->setColumnCount(myHeading ? 2 : 1);
}

void PreviewWindow::FillUsingStringList(const RecordSetPtr& records)
{
    mySList = records;
    myHeading = records ? records->header : QuStringListRef();
    setDetailColumns();
    m_model->setRecords(records);
    if (m_model->rowCount() == 0) {
        DetailListBox->clear();
        return;
    }
    UpdateAll();
}

int PreviewWindow::selectedRow() const
{
    const QModelIndexList rows = RecordsListBox->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PreviewWindow::selectRow(int row)
{
    const QModelIndex cell = m_model->index(row, PreviewRecordModel::SummaryColumn);
    RecordsListBox->selectionModel()->setCurrentIndex(
        cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RecordsListBox->scrollTo(cell);
}

void PreviewWindow::UpdateAll()
{
    const int row = selectedRow();
    const QuStringListRef record = m_model->recordAt(row);
    if (!record) {
        DetailListBox->clear();
        DetailInfoField->setText(QStringLiteral("No record selected."));
    } else {
        setDetailColumns();
        DetailListBox->clear();
        QList<QTreeWidgetItem*> items;
        const QStringList values = record->items();
        items.reserve(values.size());
        for (qsizetype j = 0; j < values.size(); ++j) {
            const QString value = PreviewText::shownValue(values.at(j));
            if (!myHeading) {
                items.append(new QTreeWidgetItem(QStringList { value }));
                continue;
            }
            const QString name = j <= myHeading->UBound() ? myHeading->Item(int(j)) : QStringLiteral("-");
            items.append(new QTreeWidgetItem(QStringList { PreviewText::shownValue(name), value }));
        }
        DetailListBox->addTopLevelItems(items);
        DetailInfoField->setText(PreviewText::detailInfoText(row + 1, DetailListBox->topLevelItemCount()));
    }
    HelpDetailStaticText->setVisible(!record);
    UpdateCounters();
}

void PreviewWindow::UpdateCounters()
{
    RecordInfoField->setText(PreviewText::counterText(m_model->tickedCount()));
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
    const QuStringListRef record = m_model->recordAt(row);
    if (!record)
        return;
    // The model writes the record's flag and reports the change, which recounts.
    m_model->setTicked(row, !record->IsSelected());
}

void PreviewWindow::RecordsListBox_KeyDown(int key)
{
    if (key != Qt::Key_Space || m_model->rowCount() == 0)
        return;
    const int row = selectedRow();
    if (row < 0)
        selectRow(0);
    else if (row < m_model->rowCount() - 1)
        selectRow(row + 1);
}

void PreviewWindow::DetailListBox_DoubleClick()
{
    const QTreeWidgetItem* item = DetailListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    // Only the value opens anything; the field name next to it is a heading from the file.
    const int valueColumn = DetailListBox->columnCount() - 1;
    const QUrl target = PreviewLinkTarget::forValue(item->text(valueColumn));
    if (target.isValid())
        UiServices::instance().openUrl(target);
}

void PreviewWindow::BevelButton1_Action(QAction* action)
{
    checkStillCurrent();
    if (!action || !mySList || isReadOnly())
        return;
    const QString choice = action->text();
    // The choice is read once; the loop over a million records does nothing else.
    const bool all = choice.compare(kSelectAll, Qt::CaseInsensitive) == 0;
    const bool none = choice.compare(kSelectNone, Qt::CaseInsensitive) == 0;
    const bool invert = choice.compare(kInvertSelection, Qt::CaseInsensitive) == 0;
    if (all || none || invert) {
        for (const QuStringListRef& record : mySList->records) {
            if (record)
                record->SetSelected(invert ? !record->IsSelected() : all);
        }
    }
    FillUsingStringList(mySList);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RecordsListBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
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
    if (!QuShiftControl1)
        return;
    // The records list stretches with the window and the detail side follows its right edge,
    // but a bar dragged far left leaves the records list no room to shrink: the bar then
    // takes the rest from the detail side, so no side leaves the window or slides under the
    // other.
    QuShiftControl1->shareResize(width() - m_barPlacedForWidth);
    m_barPlacedForWidth = width();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
