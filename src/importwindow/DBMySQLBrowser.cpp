#include "DBMySQLBrowser.h"

#include "DBBrowserSession.h"
#include "DBBrowserText.h"
#include "DBConnectionSettings.h"
#include "HeadedListModel.h"
#include "import/QuABImporter.h"
#include "platform/UiServices.h"
#include "widgets/BusyIndicator.h"
#include "widgets/EdgeFollower.h"
#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"
#include "widgets/MenuBar1.h"
#include "widgets/QuStandardEvent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

#include <utility>

namespace {

const QSize ContentSize(672, 322);
const QSize MinimumContentSize(663, 64);
const QString Title = QStringLiteral("Database Browser");

using namespace LaidOut;
using Ui = DBMySQLBrowser::Controls;
using Edge = EdgeFollower::Edge;
constexpr int LT = Edge::Left | Edge::Top;
constexpr int LTR = LT | Edge::Right;
constexpr int TR = Edge::Top | Edge::Right;
constexpr int LTB = LT | Edge::Bottom;
constexpr int LB = Edge::Left | Edge::Bottom;

// Some labels reach over the field beside them; clicks go through to the field.
constexpr int LabelFlags = ClickThrough;

// The controls in the order they are made (so also their stacking order).
const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::TextField, "DBAddressField", { 101, 46, 149, 22 }, {}, 0, &Ui::DBAddressField, LT },
        { Kind::TextField, "DBDBNameField", { 423, 46, 230, 20 }, {}, 0, &Ui::DBDBNameField, LTR },
        { Kind::TextField, "DBAccountField", { 100, 78, 217, 22 }, {}, 0, &Ui::DBAccountField, LT },
        { Kind::TextField, "DBPasswordField", { 423, 77, 230, 22 }, {}, Password, &Ui::DBPasswordField, LTR },
        { Kind::PopupMenu, "PopupMenu1", { 101, 14, 140, 20 }, {}, 0, &Ui::PopupMenu1, LT,
            { QStringLiteral("MySQL") } },
        { Kind::Label, "StaticText1", { 20, 12, 68, 22 }, QStringLiteral("DB Type"), LabelFlags, {}, LT },
        { Kind::Separator, "Separator2", { 21, 107, 632, 7 }, {}, 0, {}, LTR },
        { Kind::Label, "StaticText2", { 21, 46, 217, 20 }, QStringLiteral("Address"), LabelFlags, {}, LT },
        { Kind::Label, "StaticText3", { 21, 80, 67, 20 }, QStringLiteral("UserID"), LabelFlags, {}, LT },
        { Kind::Label, "StaticText4", { 347, 78, 64, 20 }, QStringLiteral("Password"), LabelFlags, {}, LT },
        { Kind::PushButton, "DBConnectButton", { 563, 14, 90, 20 }, QStringLiteral("Connect"), 0,
            &Ui::DBConnectButton, TR },
        { Kind::Own, "DBTablesListBox", { 20, 158, 203, 144 }, {}, Disabled, &Ui::DBTablesListBox, LTB },
        { Kind::Label, "StaticText5", { 347, 47, 74, 20 }, QStringLiteral("DB Name"), LabelFlags, {}, LT },
        { Kind::TextField, "DBPortField", { 262, 46, 56, 20 }, QStringLiteral("3306"), 0, &Ui::DBPortField,
            LT },
        { Kind::Own, "ChasingArrows1", { 20, 303, 16, 16 }, {}, Hidden, &Ui::ChasingArrows1, LB },
        { Kind::Own, "DBFieldsListBox", { 236, 158, 184, 144 }, {}, Disabled, &Ui::DBFieldsListBox, LTB },
        { Kind::PushButton, "DBDisconnectButton", { 462, 14, 90, 20 }, QStringLiteral("Disconnect"), Disabled,
            &Ui::DBDisconnectButton, TR },
        { Kind::Label, "DBStatusText", { 21, 126, 351, 19 }, QStringLiteral("Idle"), LabelFlags | Italic,
            &Ui::DBStatusText, LT },
        { Kind::Own, "DBValuesListBox", { 432, 158, 220, 144 }, {}, Disabled, &Ui::DBValuesListBox,
            LTR | Edge::Bottom },
        { Kind::PushButton, "UseValuesButton", { 562, 126, 90, 20 }, QStringLiteral("Use Values"), Disabled,
            &Ui::UseValuesButton, TR },
    };
    return controls;
}

// What every list of the window shares, a short one or the values.
void setUpAnyList(QAbstractItemView* list, HeadedListModel* model, QHeaderView* header)
{
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setTextElideMode(Qt::ElideRight);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
}

void setUpList(QTreeView* list, HeadedListModel* model)
{
    setUpAnyList(list, model, list->header());
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // One row height for all rows: a table of many rows shows at once.
    list->setUniformRowHeights(true);
}

/// The values list may hold a million rows, which arrive while it is shown. A table keeps
/// only a height for each row where a tree lays out an item (five times the memory, all
/// laid out again as rows are added), and with one fixed row height it measures no row: the
/// window stays responsive however long the list grows. It looks like the other lists: one
/// headed column, no grid, rows as high as theirs.
void setUpValuesList(QTableView* list, HeadedListModel* model)
{
    setUpAnyList(list, model, list->horizontalHeader());
    QStyleOptionViewItem row;
    row.initFrom(list);
    row.font = list->font();
    row.features = QStyleOptionViewItem::HasDisplay;
    row.text = QStringLiteral("Xg");
    const int rowHeight
        = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), list).height();
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setHighlightSections(false);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setCornerButtonEnabled(false);
    // Tab leaves the list as it leaves the others, instead of moving between cells.
    list->setTabKeyNavigation(false);
}

} // namespace

DBMySQLBrowser* DBMySQLBrowser::instance()
{
    static QPointer<DBMySQLBrowser> browser;
    // A closed browser may still wait for its deletion; it is not the open one.
    if (!browser || browser->myClosed)
        browser = new DBMySQLBrowser;
    return browser;
}

DBMySQLBrowser::DBMySQLBrowser()
    : QMainWindow(nullptr)
{
    Layout();
    CreateControls();
    show();
}

DBMySQLBrowser::~DBMySQLBrowser()
{
    endSession(SessionEnd::Now);
}

void DBMySQLBrowser::Layout()
{
    setObjectName(QStringLiteral("DBMySQLBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(MenuBar1::instance().createMenuBar());
    setWindowTitle(Title);
    LaidOutFont::apply(this);
}

void DBMySQLBrowser::CreateControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("DBMySQLBrowserContent"));
    content->setMinimumSize(MinimumContentSize);
    auto* edges = new EdgeFollower(content, ContentSize);
    setCentralWidget(content);

    myTables = new HeadedListModel(QStringLiteral("Tables"), this);
    myFields = new HeadedListModel(QStringLiteral("Schema"), this);
    myValues = new HeadedListModel(QStringLiteral("Values"), this);

    LaidOut::build(controlTable(), content, myUi, followEdges(edges));
    setUpList(myUi.DBTablesListBox, myTables);
    setUpList(myUi.DBFieldsListBox, myFields);
    setUpValuesList(myUi.DBValuesListBox, myValues);
    myUi.DBConnectButton->setDefault(true);

    connect(myUi.DBConnectButton, &QPushButton::clicked, this, &DBMySQLBrowser::DBConnectButton_Action);
    connect(myUi.DBTablesListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &DBMySQLBrowser::DBTablesListBox_Change);
    connect(myUi.DBDisconnectButton, &QPushButton::clicked, this, &DBMySQLBrowser::DBDisconnectButton_Action);
    connect(myUi.UseValuesButton, &QPushButton::clicked, this, &DBMySQLBrowser::UseValuesButton_Action);

    resize(ContentSize.width(), ContentSize.height() + menuBar()->sizeHint().height());
}

void DBMySQLBrowser::SetABImporter(QuABImporter* engine)
{
    myABImporter = engine;
}

// --- Connect and disconnect ------------------------------------------------------------------

void DBMySQLBrowser::DBConnectButton_Action()
{
    const std::optional<int> port = DBConnectionSettings::parsePort(myUi.DBPortField->text());
    if (!port) {
        showMessage(DBBrowserText::badPortText());
        myUi.DBPortField->setFocus();
        return;
    }
    DBConnectionSettings settings;
    settings.host = myUi.DBAddressField->text();
    settings.port = *port;
    settings.userName = myUi.DBAccountField->text();
    settings.password = myUi.DBPasswordField->text();
    settings.databaseName = myUi.DBDBNameField->text();
    myConnectionSummary = settings.summary();

    // Each attempt has a connection of its own; a failed one is dropped.
    endSession(SessionEnd::Now);
    myMySQLDatabase = new DBBrowserSession(this);
    connect(myMySQLDatabase, &DBBrowserSession::connected, this, &DBMySQLBrowser::connected);
    connect(myMySQLDatabase, &DBBrowserSession::connectFailed, this, &DBMySQLBrowser::connectFailed);
    connect(myMySQLDatabase, &DBBrowserSession::tablesListed, this, &DBMySQLBrowser::tablesListed);
    connect(myMySQLDatabase, &DBBrowserSession::fieldsRead, this, &DBMySQLBrowser::fieldsRead);
    connect(myMySQLDatabase, &DBBrowserSession::rowsArrived, this, &DBMySQLBrowser::rowsArrived);
    connect(myMySQLDatabase, &DBBrowserSession::rowsRead, this, &DBMySQLBrowser::rowsRead);
    connect(myMySQLDatabase, &DBBrowserSession::handOverRead, this, &DBMySQLBrowser::handOverRead);

    setBusy(true);
    setStatus(QStringLiteral("Connecting..."));
    // While the server is awaited, Connect waits and Disconnect gives up the attempt.
    myUi.DBConnectButton->setEnabled(false);
    myUi.DBDisconnectButton->setEnabled(true);
    myMySQLDatabase->connectToServer(settings);
}

void DBMySQLBrowser::connectFailed(const QString& error)
{
    endSession(SessionEnd::Later);
    setBusy(false);
    setStatus(QStringLiteral("Connetion failed."));
    myUi.DBConnectButton->setEnabled(true);
    myUi.DBDisconnectButton->setEnabled(false);
    myUi.DBTablesListBox->setEnabled(false);
    myFields->setStringList({});
    showMessage(DBBrowserText::connectFailureText(myConnectionSummary, error));
}

void DBMySQLBrowser::connected()
{
    myUi.DBDisconnectButton->setEnabled(true);
    myUi.DBConnectButton->setEnabled(false);
    setStatus(QStringLiteral("Loading list of tables"));
}

void DBMySQLBrowser::tablesListed(const DBListing& tables)
{
    setTables({});
    if (tables.ok) {
        myUi.DBTablesListBox->setEnabled(true);
        setTables(tables.items);
        setStatus(QStringLiteral("Connected."));
    } else {
        setStatus(QStringLiteral("No tables found"));
    }
    setBusy(false);
    if (!tables.ok && !tables.error.isEmpty())
        showMessage(DBBrowserText::tablesUnreadableText(tables.error));
}

void DBMySQLBrowser::DBDisconnectButton_Action()
{
    if (!myMySQLDatabase)
        return;
    myFields->setStringList({});
    setTables({});
    endSession(SessionEnd::Now);
    dropPartialRows();
    myUi.DBConnectButton->setEnabled(true);
    myUi.DBDisconnectButton->setEnabled(false);
    setBusy(false);
    if (myForwarding)
        finishForwarding();
    setStatus(QStringLiteral("Idle."));
}

void DBMySQLBrowser::endSession(SessionEnd end)
{
    if (!myMySQLDatabase)
        return;
    // Cancels what the session runs, and no answer of it arrives any more.
    DBBrowserSession* session = std::exchange(myMySQLDatabase, nullptr);
    disconnect(session, nullptr, this, nullptr);
    if (end == SessionEnd::Now) {
        delete session;
        return;
    }
    // The session sent the answer being handled.
    session->disconnectFromServer();
    session->deleteLater();
}

void DBMySQLBrowser::setTables(const QStringList& names)
{
    // Filling the list by code is no choice of the user's.
    myFillingTables = true;
    myTables->setStringList(names);
    myFillingTables = false;
}

// --- Choosing a table ------------------------------------------------------------------------

QString DBMySQLBrowser::selectedTable() const
{
    const QModelIndexList rows = myUi.DBTablesListBox->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

void DBMySQLBrowser::DBTablesListBox_Change()
{
    if (myFillingTables || !myMySQLDatabase)
        return;
    dropPartialRows();
    if (myUi.DBTablesListBox->selectionModel()->selectedRows().isEmpty()) {
        myMySQLDatabase->cancelTableRead();
        setBusy(myForwarding);
        myFields->setStringList({});
        myValues->setStringList({});
        return;
    }
    setBusy(true);
    myFields->setStringList({});
    setStatus(QStringLiteral("Loading table schema"));
    myMySQLDatabase->readTable(selectedTable());
}

void DBMySQLBrowser::fieldsRead(const DBListing& fieldRows)
{
    if (!fieldRows.ok) {
        setStatus(QStringLiteral("No tables found"));
        finishTableRead();
        showMessage(DBBrowserText::fieldsUnreadableText(selectedTable(), fieldRows.error));
        return;
    }
    myFields->setStringList(fieldRows.items);
    // The table's rows take the place of the last one's as they arrive.
    myValues->setStringList({});
    myReadingRows = true;
    setStatus(QStringLiteral("Loading table data..."));
}

void DBMySQLBrowser::rowsArrived(const QStringList& rowTexts)
{
    // The list grows at its end: the first rows can be looked through while the rest arrives.
    myUi.DBValuesListBox->setEnabled(true);
    myValues->appendStrings(rowTexts);
}

void DBMySQLBrowser::rowsRead(const DBListing& result)
{
    myReadingRows = false;
    if (!result.ok) {
        myValues->setStringList({});
        myUi.DBValuesListBox->setEnabled(false);
        setStatus(QStringLiteral("Loading table schema"));
        finishTableRead();
        // A read that broke off is no empty table: the user is told why.
        showMessage(DBBrowserText::rowsUnreadableText(selectedTable(), result.error));
        return;
    }
    myUi.DBValuesListBox->setEnabled(true);
    setStatus(DBBrowserText::recordCountText(myValues->rowCount()));
    finishTableRead();
}

void DBMySQLBrowser::dropPartialRows()
{
    // The rows of a read that stopped half-way would pass for the whole table.
    if (std::exchange(myReadingRows, false))
        myValues->setStringList({});
}

void DBMySQLBrowser::finishTableRead()
{
    if (!myForwarding)
        myUi.UseValuesButton->setEnabled(myValues->rowCount() > 0);
    setBusy(false);
}

// --- Use Values --------------------------------------------------------------------------------

void DBMySQLBrowser::UseValuesButton_Action()
{
    ForwardDataToABImporter();
}

QString DBMySQLBrowser::engineRefusal() const
{
    // The engine goes with its import window; a window that is closing takes no rows either.
    const auto* window = myABImporter ? qobject_cast<const QWidget*>(myABImporter->parentWindow()) : nullptr;
    if (!myABImporter || !window || !window->isVisible())
        return DBBrowserText::noImportWindowText();
    if (myABImporter->isBusy())
        return DBBrowserText::importWindowBusyText();
    return {};
}

void DBMySQLBrowser::ForwardDataToABImporter()
{
    const QString table = selectedTable();
    if (table.isEmpty() || !myMySQLDatabase) {
        showMessage(DBBrowserText::noTableSelectedText());
        return;
    }
    if (const QString refusal = engineRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    myForwarding = true;
    myStatusBeforeForwarding = myUi.DBStatusText->text();
    myUi.UseValuesButton->setEnabled(false);
    setBusy(true);
    setStatus(QStringLiteral("Forwarding data..."));
    myMySQLDatabase->readForHandOver(table);
}

void DBMySQLBrowser::handOverRead(const DBHandOver& rows)
{
    finishForwarding();
    if (!rows.ok) {
        showMessage(DBBrowserText::rowsUnreadableText(rows.table, rows.error));
        return;
    }
    // The import window may have closed or started a job while the rows were read.
    if (const QString refusal = engineRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    myABImporter->AddDataSamplesAndHeader(rows.records, rows.header);
    setStatus(QStringLiteral("Data forwarded..."));
    endSession(SessionEnd::Later);
    close();
}

void DBMySQLBrowser::finishForwarding()
{
    myForwarding = false;
    setBusy(false);
    setStatus(myStatusBeforeForwarding);
    myUi.UseValuesButton->setEnabled(myValues->rowCount() > 0);
}

// --- Helpers -----------------------------------------------------------------------------------

void DBMySQLBrowser::setBusy(bool busy)
{
    myUi.ChasingArrows1->setVisible(busy);
}

void DBMySQLBrowser::setStatus(const QString& text)
{
    myUi.DBStatusText->setText(text);
}

void DBMySQLBrowser::showMessage(const QString& text)
{
    UiServices::instance().message(this, QMessageBox::Warning, Title, text);
}

void DBMySQLBrowser::closeEvent(QCloseEvent* event)
{
    myClosed = true;
    endSession(SessionEnd::Now);
    QMainWindow::closeEvent(event);
}

void DBMySQLBrowser::keyPressEvent(QKeyEvent* event)
{
    // Connect is the default button and Disconnect the cancel button, each while enabled.
    QPushButton* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = myUi.DBConnectButton;
    else if (event->key() == Qt::Key_Escape)
        target = myUi.DBDisconnectButton;
    if (target && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (target->isEnabled())
            target->click();
        return;
    }
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QMainWindow::keyPressEvent(event);
}
