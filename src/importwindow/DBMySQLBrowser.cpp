#include "DBMySQLBrowser.h"

#include "DBBrowserSession.h"
#include "DBBrowserText.h"
#include "DBConnectionSettings.h"
#include "HeadedListModel.h"
#include "app/BusyIndicator.h"
#include "app/EdgeFollower.h"
#include "app/LaidOutFont.h"
#include "app/MenuBar1.h"
#include "import/QuABImporter.h"
#include "platform/UiServices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>

#include <utility>

namespace {

const QSize kContentSize(672, 322);
const QSize kMinimumContentSize(663, 64);
const QString kTitle = QStringLiteral("Database Browser");

enum class Kind { Entry, Password, Popup, Label, Separator, Button, List, Busy };

using Edge = EdgeFollower::Edge;
constexpr int LT = Edge::Left | Edge::Top;
constexpr int LTR = LT | Edge::Right;
constexpr int TR = Edge::Top | Edge::Right;
constexpr int LTB = LT | Edge::Bottom;
constexpr int LB = Edge::Left | Edge::Bottom;

struct ControlSpec
{
    const char* name;
    Kind kind;
    QRect frame;
    int anchors;
    const char* text; // caption, initial text or list heading
};

// The controls in the order they are made (so also their stacking order).
const ControlSpec kControls[] = {
    { "DBAddressField", Kind::Entry, { 101, 46, 149, 22 }, LT, "" },
    { "DBDBNameField", Kind::Entry, { 423, 46, 230, 20 }, LTR, "" },
    { "DBAccountField", Kind::Entry, { 100, 78, 217, 22 }, LT, "" },
    { "DBPasswordField", Kind::Password, { 423, 77, 230, 22 }, LTR, "" },
    { "PopupMenu1", Kind::Popup, { 101, 14, 140, 20 }, LT, "MySQL" },
    { "StaticText1", Kind::Label, { 20, 12, 68, 22 }, LT, "DB Type" },
    { "Separator2", Kind::Separator, { 21, 107, 632, 7 }, LTR, "" },
    { "StaticText2", Kind::Label, { 21, 46, 217, 20 }, LT, "Address" },
    { "StaticText3", Kind::Label, { 21, 80, 67, 20 }, LT, "UserID" },
    { "StaticText4", Kind::Label, { 347, 78, 64, 20 }, LT, "Password" },
    { "DBConnectButton", Kind::Button, { 563, 14, 90, 20 }, TR, "Connect" },
    { "DBTablesListBox", Kind::List, { 20, 158, 203, 144 }, LTB, "Tables" },
    { "StaticText5", Kind::Label, { 347, 47, 74, 20 }, LT, "DB Name" },
    { "DBPortField", Kind::Entry, { 262, 46, 56, 20 }, LT, "3306" },
    { "ChasingArrows1", Kind::Busy, { 20, 303, 16, 16 }, LB, "" },
    { "DBFieldsListBox", Kind::List, { 236, 158, 184, 144 }, LTB, "Schema" },
    { "DBDisconnectButton", Kind::Button, { 462, 14, 90, 20 }, TR, "Disconnect" },
    { "DBStatusText", Kind::Label, { 21, 126, 351, 19 }, LT, "Idle" },
    { "DBValuesListBox", Kind::List, { 432, 158, 220, 144 }, LTR | Edge::Bottom, "Values" },
    { "UseValuesButton", Kind::Button, { 562, 126, 90, 20 }, TR, "Use Values" },
};

QTreeView* makeList(QWidget* parent, HeadedListModel* model)
{
    auto* list = new QTreeView(parent);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // One row height for all rows: a table of many rows shows at once.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setTextElideMode(Qt::ElideRight);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(true);
    return list;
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
    setWindowTitle(kTitle);
    LaidOutFont::apply(this);
}

void DBMySQLBrowser::CreateControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("DBMySQLBrowserContent"));
    content->setMinimumSize(kMinimumContentSize);
    auto* edges = new EdgeFollower(content, kContentSize);
    setCentralWidget(content);

    myTables = new HeadedListModel(QStringLiteral("Tables"), this);
    myFields = new HeadedListModel(QStringLiteral("Schema"), this);
    myValues = new HeadedListModel(QStringLiteral("Values"), this);

    for (const ControlSpec& spec : kControls) {
        const QString text = QString::fromUtf8(spec.text);
        QWidget* widget = nullptr;
        switch (spec.kind) {
        case Kind::Entry:
        case Kind::Password: {
            auto* field = new QLineEdit(text, content);
            if (spec.kind == Kind::Password)
                field->setEchoMode(QLineEdit::Password);
            widget = field;
            break;
        }
        case Kind::Popup: {
            auto* popup = new QComboBox(content);
            popup->addItem(text);
            widget = popup;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(text, content);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Some labels reach over the field beside them; clicks go through to the field.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case Kind::Separator: {
            auto* line = new QFrame(content);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            widget = line;
            break;
        }
        case Kind::Button:
            widget = new QPushButton(text, content);
            break;
        case Kind::List: {
            HeadedListModel* model = text == QLatin1String("Tables") ? myTables
                : text == QLatin1String("Schema")                    ? myFields
                                                                     : myValues;
            widget = makeList(content, model);
            break;
        }
        case Kind::Busy:
            widget = new BusyIndicator(content);
            widget->hide();
            break;
        }
        widget->setObjectName(QLatin1String(spec.name));
        edges->follow(widget, spec.frame, spec.anchors);
    }

    const auto find = [content](const char* name) {
        return content->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    DBAddressField = qobject_cast<QLineEdit*>(find("DBAddressField"));
    DBDBNameField = qobject_cast<QLineEdit*>(find("DBDBNameField"));
    DBAccountField = qobject_cast<QLineEdit*>(find("DBAccountField"));
    DBPasswordField = qobject_cast<QLineEdit*>(find("DBPasswordField"));
    PopupMenu1 = qobject_cast<QComboBox*>(find("PopupMenu1"));
    DBConnectButton = qobject_cast<QPushButton*>(find("DBConnectButton"));
    DBTablesListBox = qobject_cast<QTreeView*>(find("DBTablesListBox"));
    DBPortField = qobject_cast<QLineEdit*>(find("DBPortField"));
    ChasingArrows1 = qobject_cast<BusyIndicator*>(find("ChasingArrows1"));
    DBFieldsListBox = qobject_cast<QTreeView*>(find("DBFieldsListBox"));
    DBDisconnectButton = qobject_cast<QPushButton*>(find("DBDisconnectButton"));
    DBStatusText = qobject_cast<QLabel*>(find("DBStatusText"));
    DBValuesListBox = qobject_cast<QTreeView*>(find("DBValuesListBox"));
    UseValuesButton = qobject_cast<QPushButton*>(find("UseValuesButton"));

    QFont italic = DBStatusText->font();
    italic.setItalic(true);
    DBStatusText->setFont(italic);

    DBConnectButton->setDefault(true);
    DBDisconnectButton->setEnabled(false);
    DBTablesListBox->setEnabled(false);
    DBFieldsListBox->setEnabled(false);
    DBValuesListBox->setEnabled(false);
    UseValuesButton->setEnabled(false);

    connect(DBConnectButton, &QPushButton::clicked, this, &DBMySQLBrowser::DBConnectButton_Action);
    connect(DBTablesListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &DBMySQLBrowser::DBTablesListBox_Change);
    connect(DBDisconnectButton, &QPushButton::clicked, this, &DBMySQLBrowser::DBDisconnectButton_Action);
    connect(UseValuesButton, &QPushButton::clicked, this, &DBMySQLBrowser::UseValuesButton_Action);

    resize(kContentSize.width(), kContentSize.height() + menuBar()->sizeHint().height());
}

void DBMySQLBrowser::SetABImporter(QuABImporter* engine)
{
    myABImporter = engine;
}

// --- Connect and disconnect ------------------------------------------------------------------

void DBMySQLBrowser::DBConnectButton_Action()
{
    const std::optional<int> port = DBConnectionSettings::parsePort(DBPortField->text());
    if (!port) {
        showMessage(DBBrowserText::badPortText());
        DBPortField->setFocus();
        return;
    }
    DBConnectionSettings settings;
    settings.host = DBAddressField->text();
    settings.port = *port;
    settings.userName = DBAccountField->text();
    settings.password = DBPasswordField->text();
    settings.databaseName = DBDBNameField->text();
    myConnectionSummary = settings.summary();

    // Each attempt has a connection of its own; a failed one is dropped.
    endSession(SessionEnd::Now);
    myMySQLDatabase = new DBBrowserSession(this);
    connect(myMySQLDatabase, &DBBrowserSession::connected, this, &DBMySQLBrowser::connected);
    connect(myMySQLDatabase, &DBBrowserSession::connectFailed, this, &DBMySQLBrowser::connectFailed);
    connect(myMySQLDatabase, &DBBrowserSession::tablesListed, this, &DBMySQLBrowser::tablesListed);
    connect(myMySQLDatabase, &DBBrowserSession::fieldsRead, this, &DBMySQLBrowser::fieldsRead);
    connect(myMySQLDatabase, &DBBrowserSession::rowsRead, this, &DBMySQLBrowser::rowsRead);
    connect(myMySQLDatabase, &DBBrowserSession::handOverRead, this, &DBMySQLBrowser::handOverRead);

    setBusy(true);
    setStatus(QStringLiteral("Connecting..."));
    // While the server is awaited, Connect waits and Disconnect gives up the attempt.
    DBConnectButton->setEnabled(false);
    DBDisconnectButton->setEnabled(true);
    myMySQLDatabase->connectToServer(settings);
}

void DBMySQLBrowser::connectFailed(const QString& error)
{
    endSession(SessionEnd::Later);
    setBusy(false);
    setStatus(QStringLiteral("Connetion failed."));
    DBConnectButton->setEnabled(true);
    DBDisconnectButton->setEnabled(false);
    DBTablesListBox->setEnabled(false);
    myFields->setStringList({});
    showMessage(DBBrowserText::connectFailureText(myConnectionSummary, error));
}

void DBMySQLBrowser::connected()
{
    DBDisconnectButton->setEnabled(true);
    DBConnectButton->setEnabled(false);
    setStatus(QStringLiteral("Loading list of tables"));
}

void DBMySQLBrowser::tablesListed(const DBListing& tables)
{
    setTables({});
    if (tables.ok) {
        DBTablesListBox->setEnabled(true);
        setTables(tables.items);
        setStatus(QStringLiteral("Connected."));
    } else {
        setStatus(QStringLiteral("No tables found"));
    }
    setBusy(false);
}

void DBMySQLBrowser::DBDisconnectButton_Action()
{
    if (!myMySQLDatabase)
        return;
    myFields->setStringList({});
    setTables({});
    endSession(SessionEnd::Now);
    DBConnectButton->setEnabled(true);
    DBDisconnectButton->setEnabled(false);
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
    const QModelIndexList rows = DBTablesListBox->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

void DBMySQLBrowser::DBTablesListBox_Change()
{
    if (myFillingTables || !myMySQLDatabase)
        return;
    if (DBTablesListBox->selectionModel()->selectedRows().isEmpty()) {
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
        return;
    }
    myFields->setStringList(fieldRows.items);
    setStatus(QStringLiteral("Loading table data..."));
}

void DBMySQLBrowser::rowsRead(const DBListing& rowTexts)
{
    myValues->setStringList({});
    if (!rowTexts.ok) {
        DBValuesListBox->setEnabled(false);
        setStatus(QStringLiteral("Loading table schema"));
        finishTableRead();
        // A read that broke off is no empty table: the user is told why.
        showMessage(DBBrowserText::rowsUnreadableText(selectedTable(), rowTexts.error));
        return;
    }
    DBValuesListBox->setEnabled(true);
    myValues->setStringList(rowTexts.items);
    setStatus(DBBrowserText::recordCountText(rowTexts.items.size()));
    finishTableRead();
}

void DBMySQLBrowser::finishTableRead()
{
    if (!myForwarding)
        UseValuesButton->setEnabled(myValues->rowCount() > 0);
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
    myStatusBeforeForwarding = DBStatusText->text();
    UseValuesButton->setEnabled(false);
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
    UseValuesButton->setEnabled(myValues->rowCount() > 0);
}

// --- Helpers -----------------------------------------------------------------------------------

void DBMySQLBrowser::setBusy(bool busy)
{
    ChasingArrows1->setVisible(busy);
}

void DBMySQLBrowser::setStatus(const QString& text)
{
    DBStatusText->setText(text);
}

void DBMySQLBrowser::showMessage(const QString& text)
{
    UiServices::instance().message(this, QMessageBox::Warning, kTitle, text);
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
        target = DBConnectButton;
    else if (event->key() == Qt::Key_Escape)
        target = DBDisconnectButton;
    if (target && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (target->isEnabled())
            target->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
