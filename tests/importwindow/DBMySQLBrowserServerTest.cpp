// The database browser against a private MariaDB server. Every case of this program shares
// one server, started once (see ServerEnvironment), so ctest runs the program as one test.

#include "FakeMySqlServer.h"
#include "ImportWindowFixture.h"
#include "PrivateMariaDb.h"
#include "importwindow/DBBrowserConnection.h"
#include "importwindow/DBBrowserSession.h"
#include "importwindow/DBBrowserText.h"
#include "importwindow/DBMySQLBrowser.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString User = QStringLiteral("browser");
const QString Password = QStringLiteral("pw-Zq7#unique");
const QString Database = QStringLiteral("contacts");
const QString Awkward = QStringLiteral("we`ird name.tbl");

// Non-ASCII text, NULLs, empty strings and a quote; an empty table; a name with a backquote,
// a space and a dot; a name that is a reserved word.
const QByteArray Seed = R"sql(
CREATE DATABASE contacts CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER 'browser'@'%' IDENTIFIED BY 'pw-Zq7#unique';
GRANT SELECT, SHOW VIEW ON contacts.* TO 'browser'@'%';
USE contacts;
CREATE TABLE people (id INT PRIMARY KEY, first VARCHAR(40), last VARCHAR(40), note TEXT);
INSERT INTO people VALUES
  (1, 'Jörg', 'O''Brien', 'ä'),
  (2, '山田', '太郎', NULL),
  (3, '', 'Smile 😀', ''),
  (4, NULL, 'x', 'y');
CREATE TABLE empty_one (a INT, b VARCHAR(10));
CREATE TABLE `we``ird name.tbl` (first VARCHAR(40), last VARCHAR(40), email VARCHAR(80), phone VARCHAR(40));
INSERT INTO `we``ird name.tbl` VALUES
  ('Ann', 'O''Brien', 'ann@example.org', '555-0100'),
  ('Ätna', '山田', 'yamada@example.org', NULL),
  ('Eve', '', 'eve@example.org', '😀');
CREATE TABLE `select` (`from` VARCHAR(10));
INSERT INTO `select` VALUES ('one');
CREATE VIEW big AS SELECT seq AS id, REPEAT('x', 100) AS pad FROM seq_1_to_2000000;
)sql";

// A server of a case's own, which the case stops or kills: a small table and a view of two
// million rows.
const QByteArray DoomedSeed = R"sql(
CREATE DATABASE contacts CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER 'browser'@'%' IDENTIFIED BY 'pw-Zq7#unique';
GRANT SELECT, SHOW VIEW ON contacts.* TO 'browser'@'%';
USE contacts;
CREATE TABLE few (a INT);
INSERT INTO few VALUES (1), (2);
CREATE VIEW big AS SELECT seq AS id, REPEAT('x', 100) AS pad FROM seq_1_to_2000000;
)sql";

PrivateMariaDb* g_server = nullptr;

class ServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_server = new PrivateMariaDb;
        ASSERT_TRUE(g_server->start()) << g_server->error().toStdString();
        ASSERT_TRUE(g_server->run(Seed)) << g_server->error().toStdString();
    }
    void TearDown() override
    {
        delete g_server;
        g_server = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

DBConnectionSettings serverSettings(const PrivateMariaDb* server = nullptr)
{
    DBConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = (server ? server : g_server)->port();
    settings.userName = User;
    settings.password = Password;
    settings.databaseName = Database;
    return settings;
}

} // namespace

// --- The connection on its own ------------------------------------------------------------------

class DBBrowserConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_server);
        ASSERT_EQ(connection.open(serverSettings()), QString());
    }
    DBBrowserConnection connection;
};

TEST_F(DBBrowserConnectionTest, ListsEveryTableAndDescribesAwkwardNames)
{
    // The server offers no TLS; the link is made all the same.
    EXPECT_FALSE(connection.isEncrypted());
    const std::optional<QStringList> tables = connection.tableNames();
    ASSERT_TRUE(tables.has_value());
    EXPECT_EQ(QSet<QString>(tables->begin(), tables->end()),
        (QSet<QString> { "big", "empty_one", "people", "select", Awkward }));

    const std::optional<QList<DBField>> fields = connection.fields(Awkward);
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 4);
    EXPECT_EQ(fields->at(2).name, QStringLiteral("email"));
    EXPECT_EQ(fields->at(2).type, QStringLiteral("varchar(80)"));
    const auto reserved = connection.fields(QStringLiteral("select"));
    ASSERT_TRUE(reserved.has_value());
    EXPECT_EQ(reserved->at(0).name, QStringLiteral("from"));
}

TEST_F(DBBrowserConnectionTest, ReadsValuesAsTextWithNullAsEmpty)
{
    QList<QStringList> rows;
    const auto columns = connection.selectAll(QStringLiteral("people"), [&](const QStringList& values) {
        rows.append(values);
        return true;
    });
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(*columns, (QStringList { "id", "first", "last", "note" }));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList { "1", QStringLiteral("Jörg"), "O'Brien", QStringLiteral("ä") }));
    EXPECT_EQ(rows[1], (QStringList { "2", QStringLiteral("山田"), QStringLiteral("太郎"), "" }));
    EXPECT_EQ(rows[2], (QStringList { "3", "", QStringLiteral("Smile 😀"), "" }));
    EXPECT_EQ(rows[3], (QStringList { "4", "", "x", "y" }));
}

TEST_F(DBBrowserConnectionTest, AMissingTableGivesNoFieldsAndNoRows)
{
    EXPECT_FALSE(connection.fields(QStringLiteral("no such table")).has_value());
    QString error;
    EXPECT_FALSE(connection
                     .selectAll(
                         QStringLiteral("no`such"), [](const QStringList&) { return true; }, &error)
                     .has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("no`such"))) << error.toStdString();
}

TEST_F(DBBrowserConnectionTest, StopsReadingWhenTheCallerSaysSo)
{
    int seen = 0;
    const auto columns = connection.selectAll(QStringLiteral("people"), [&](const QStringList&) {
        ++seen;
        return false;
    });
    EXPECT_TRUE(columns.has_value());
    EXPECT_EQ(seen, 1);
    // The connection still answers after a read broken off.
    EXPECT_TRUE(connection.tableNames().has_value());
}

TEST_F(DBBrowserConnectionTest, ReadsEachValueAsTheServerSendsIt)
{
    // What the mariadb command-line client prints for each.
    const struct
    {
        const char* type;
        const char* literal;
        const char* text;
    } cases[] = {
        { "DECIMAL(20,0)", "49301234567890123", "49301234567890123" },
        { "DECIMAL(12,2)", "0.10", "0.10" },
        { "DECIMAL(30,10)", "-12345678901234567890.0123456789", "-12345678901234567890.0123456789" },
        { "BIGINT UNSIGNED", "18446744073709551615", "18446744073709551615" },
        { "DOUBLE", "0.1", "0.1" },
        { "FLOAT", "1.5", "1.5" },
        { "DATETIME(6)", "'2024-02-29 13:45:59.123456'", "2024-02-29 13:45:59.123456" },
        { "DATETIME", "'2024-02-29 13:45:59'", "2024-02-29 13:45:59" },
        { "TIMESTAMP NULL", "'2024-02-29 13:45:59'", "2024-02-29 13:45:59" },
        { "DATE", "'0000-00-00'", "0000-00-00" },
        { "DATETIME", "'0000-00-00 00:00:00'", "0000-00-00 00:00:00" },
        { "TIME(3)", "'-838:59:59.000'", "-838:59:59.000" },
        { "YEAR", "2024", "2024" },
        { "BIT(8)", "b'10100101'", "165" },
        { "BIT(1)", "b'1'", "1" },
        { "BIT(64)", "b'1111111111111111111111111111111111111111111111111111111111111111'",
            "18446744073709551615" },
        { "ENUM('a','b')", "'b'", "b" },
    };
    QByteArray columns;
    QByteArray literals;
    for (const auto& c : cases) {
        columns += QByteArray(columns.isEmpty() ? "" : ", ") + "c" + QByteArray::number(columns.count(','))
            + " " + c.type;
        literals += QByteArray(literals.isEmpty() ? "" : ", ") + c.literal;
    }
    ASSERT_TRUE(g_server->run("SET SESSION sql_mode = ''; CREATE TABLE contacts.typed (" + columns
        + "); INSERT INTO contacts.typed VALUES (" + literals + ");"))
        << g_server->error().toStdString();

    QList<QStringList> rows;
    const auto names = connection.selectAll(QStringLiteral("typed"), [&](const QStringList& values) {
        rows.append(values);
        return true;
    });
    ASSERT_TRUE(g_server->run("DROP TABLE contacts.typed;"));
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0].size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < rows[0].size(); ++i) {
        SCOPED_TRACE(cases[i].type);
        EXPECT_EQ(rows[0][i], QString::fromLatin1(cases[i].text));
    }
}

TEST_F(DBBrowserConnectionTest, KeepsALeadingByteOrderMarkInNamesAndValues)
{
    // "plain" and "\uFEFFplain" are two tables; each keeps its own columns and rows.
    ASSERT_TRUE(g_server->run("CREATE TABLE contacts.plain (other VARCHAR(10));"
                              "INSERT INTO contacts.plain VALUES ('x');"
                              "CREATE TABLE contacts.`\xEF\xBB\xBFplain` (`\xEF\xBB\xBFname` VARCHAR(20));"
                              "INSERT INTO contacts.`\xEF\xBB\xBFplain` VALUES ('\xEF\xBB\xBFvalue'), "
                              "('\xEF\xBB\xBF\xEF\xBB\xBFtwo');"));
    const QString bom(QChar(0xFEFF));
    const auto tables = connection.tableNames();
    const auto fields = connection.fields(bom + "plain");
    QList<QStringList> rows;
    const auto names = connection.selectAll(bom + "plain", [&](const QStringList& values) {
        rows.append(values);
        return true;
    });
    ASSERT_TRUE(g_server->run("DROP TABLE contacts.plain; DROP TABLE contacts.`\xEF\xBB\xBFplain`;"));

    ASSERT_TRUE(tables.has_value());
    EXPECT_TRUE(tables->contains(bom + "plain"));
    EXPECT_TRUE(tables->contains(QStringLiteral("plain")));
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 1);
    EXPECT_EQ(fields->at(0).name, bom + "name");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, QStringList { bom + "name" });
    EXPECT_EQ(rows, (QList<QStringList> { { bom + "value" }, { bom + bom + "two" } }));
}

// --- Servers of a case's own -----------------------------------------------------------------------

namespace {

/// A server with DoomedSeed, for a case that stops or kills it.
std::unique_ptr<PrivateMariaDb> startDoomedServer(const QStringList& options = {})
{
    auto server = std::make_unique<PrivateMariaDb>();
    if (!server->start(options) || !server->run(DoomedSeed)) {
        ADD_FAILURE() << server->error().toStdString();
        return nullptr;
    }
    return server;
}

} // namespace

TEST(DBBrowserConnection, ALostServerIsAFailureNotAnEmptyTable)
{
    const struct
    {
        const char* what;
        int signal;
    } cases[] = {
        { "killed", SIGKILL },
        { "stopped until the read time-out", SIGSTOP },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto server = startDoomedServer();
        ASSERT_TRUE(server);
        DBBrowserConnection connection(nullptr, 2);
        ASSERT_EQ(connection.open(serverSettings(server.get())), QString());
        int rows = 0;
        QString error;
        const auto columns = connection.selectAll(
            QStringLiteral("big"),
            [&](const QStringList&) {
                if (++rows == 1000)
                    ::kill(pid_t(server->pid()), c.signal);
                return true;
            },
            &error);
        EXPECT_FALSE(columns.has_value()) << rows;
        EXPECT_LT(rows, 2000000);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DBBrowserConnection, UsesTlsWhenTheServerOffersItAndTheOldScrambleOnlyThen)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=contaflux-test",
            "-keyout", key, "-out", certificate });
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
    const QStringList tls { "--ssl-cert=" + certificate, "--ssl-key=" + key };

    const struct
    {
        const char* what;
        QStringList options;
        bool encrypted;
    } cases[] = {
        { "offered", tls, true },
        { "required", tls + QStringList { "--require-secure-transport=ON" }, true },
        { "not offered", {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An account with a password of before MySQL 4.1, which the server still takes.
        const auto server = startDoomedServer(c.options + QStringList { "--secure-auth=OFF" });
        ASSERT_TRUE(server);
        const QByteArray oldHash = server->query("SELECT OLD_PASSWORD('pw-Old#4');").trimmed();
        ASSERT_EQ(oldHash.size(), 16);
        ASSERT_TRUE(server->run("CREATE USER 'oldie'@'%' IDENTIFIED VIA mysql_old_password USING '" + oldHash
            + "'; GRANT SELECT ON contacts.* TO 'oldie'@'%';"));
        {
            DBBrowserConnection connection;
            ASSERT_EQ(connection.open(serverSettings(server.get())), QString());
            EXPECT_EQ(connection.isEncrypted(), c.encrypted);
            const auto tables = connection.tableNames();
            ASSERT_TRUE(tables.has_value());
            EXPECT_TRUE(tables->contains(QStringLiteral("few")));
        }
        DBConnectionSettings old = serverSettings(server.get());
        old.userName = QStringLiteral("oldie");
        old.password = QStringLiteral("pw-Old#4");
        DBBrowserConnection connection;
        const QString error = connection.open(old);
        if (c.encrypted) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(connection.isEncrypted());
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("mysql_old_password"))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("Enable TLS"))) << error.toStdString();
        }
    }
}

// --- The window, end to end ---------------------------------------------------------------------

class DBMySQLBrowserTest : public ImportWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_server);
        ImportWindowFixture::SetUp();
    }

    void TearDown() override
    {
        closeBrowser();
        ImportWindowFixture::TearDown();
        // No worker is left running into the next case.
        EXPECT_TRUE(waitUntil([] { return DBBrowserSession::runningWorkers() == 0; }));
    }

    /// Presses "Choose DB..." in the import window.
    void openBrowser(ImportWindow* from = nullptr)
    {
        (from ? from : window.data())->control<QPushButton>("BevelButton3")->click();
        browser = DBMySQLBrowser::instance();
    }

    void closeBrowser()
    {
        if (!browser)
            return;
        browser->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T> T* part(const char* name) const { return browser->findChild<T*>(QLatin1String(name)); }
    QString status() const { return part<QLabel>("DBStatusText")->text(); }
    QStringList rows(const char* list) const
    {
        const QAbstractItemModel* model = part<QAbstractItemView>(list)->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data().toString());
        return texts;
    }

    void enter(const QString& port, const QString& password)
    {
        part<QLineEdit>("DBAddressField")->setText(QStringLiteral("127.0.0.1"));
        part<QLineEdit>("DBPortField")->setText(port);
        part<QLineEdit>("DBAccountField")->setText(User);
        part<QLineEdit>("DBPasswordField")->setText(password);
        part<QLineEdit>("DBDBNameField")->setText(Database);
    }

    /// Connects to the private server (or the one given) and waits until the tables are listed.
    void connectBrowser(const PrivateMariaDb* server = nullptr)
    {
        enter(QString::number((server ? server : g_server)->port()), Password);
        part<QPushButton>("DBConnectButton")->click();
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Connected."); }))
            << status().toStdString();
    }

    void chooseTable(const QString& name)
    {
        auto* list = part<QTreeView>("DBTablesListBox");
        const QStringList names = rows("DBTablesListBox");
        ASSERT_TRUE(names.contains(name)) << name.toStdString();
        list->selectionModel()->setCurrentIndex(list->model()->index(int(names.indexOf(name)), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    /// Connects to the server and starts reading its two million rows.
    void startLargeRead(const PrivateMariaDb* server)
    {
        openBrowser();
        connectBrowser(server);
        chooseTable(QStringLiteral("big"));
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Loading table data..."); }));
    }

    /// Chooses the table and waits until its rows are listed.
    void showTable(const QString& name, const QString& countText)
    {
        chooseTable(name);
        ASSERT_TRUE(waitUntil([&] { return status() == countText; })) << status().toStdString();
        EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
    }

    QPointer<DBMySQLBrowser> browser;
};

TEST_F(DBMySQLBrowserTest, HandsTheAwkwardlyNamedTableToTheImportWindow)
{
    openBrowser();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Database Browser"));
    connectBrowser();
    const QStringList tables = rows("DBTablesListBox");
    EXPECT_EQ(QSet<QString>(tables.begin(), tables.end()),
        (QSet<QString> { "big", "empty_one", "people", "select", Awkward }));
    EXPECT_TRUE(part<QWidget>("DBTablesListBox")->isEnabled());
    EXPECT_FALSE(part<QWidget>("DBConnectButton")->isEnabled());
    EXPECT_TRUE(part<QWidget>("DBDisconnectButton")->isEnabled());

    showTable(Awkward, QStringLiteral("3 records in table."));
    EXPECT_EQ(rows("DBFieldsListBox"),
        (QStringList {
            "first [varchar(40)]", "last [varchar(40)]", "email [varchar(80)]", "phone [varchar(40)]" }));
    EXPECT_EQ(rows("DBValuesListBox"),
        (QStringList { QStringLiteral("Ann; O'Brien; ann@example.org; 555-0100"),
            QStringLiteral("Ätna; 山田; yamada@example.org; "),
            QStringLiteral("Eve; ; eve@example.org; 😀") }));
    ASSERT_TRUE(part<QWidget>("UseValuesButton")->isEnabled());

    part<QPushButton>("UseValuesButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !browser || !browser->isVisible(); }));
    EXPECT_TRUE(ui.messages.isEmpty());

    QuABImporter& engine = window->engine();
    EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), QStringLiteral("3 records [4 fields]."));
    ASSERT_EQ(engine.GetNrOfRecords(), 3);
    EXPECT_EQ(engine.GetRecordUsingIndex(1)->items(),
        (QStringList { QStringLiteral("Ätna"), QStringLiteral("山田"), "yamada@example.org", "" }));
    EXPECT_EQ(engine.GetRecordUsingIndex(2)->items(),
        (QStringList { "Eve", "", "eve@example.org", QStringLiteral("😀") }));
    EXPECT_TRUE(engine.GetRecordUsingIndex(0)->IsSelected());
    ASSERT_TRUE(engine.GetDataHeading());
    EXPECT_EQ(engine.GetDataHeading()->items(), (QStringList { "first", "last", "email", "phone" }));
    EXPECT_TRUE(window->control<QWidget>("PreviewBevelButton")->isEnabled());
}

TEST_F(DBMySQLBrowserTest, CountsTheRowsOfEachTable)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("empty_one"), QStringLiteral("No records in table."));
    EXPECT_FALSE(part<QWidget>("UseValuesButton")->isEnabled());
    EXPECT_EQ(rows("DBFieldsListBox"), (QStringList { "a [int(11)]", "b [varchar(10)]" }));
    showTable(QStringLiteral("select"), QStringLiteral("One record in table."));
    EXPECT_EQ(rows("DBValuesListBox"), QStringList { "one" });
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));
    EXPECT_EQ(rows("DBValuesListBox"),
        (QStringList { QStringLiteral("1; Jörg; O'Brien; ä"), QStringLiteral("2; 山田; 太郎; "),
            QStringLiteral("3; ; Smile 😀; "), "4; ; x; y" }));
    EXPECT_TRUE(part<QWidget>("UseValuesButton")->isEnabled());
}

TEST_F(DBMySQLBrowserTest, AFailedConnectionTellsWhereButNeverThePassword)
{
    const int refusedPort = PrivateMariaDb::freePort();
    const struct
    {
        const char* what;
        int port;
        QString password;
        const char* error;
    } cases[] = {
        { "wrong password", g_server->port(), QStringLiteral("wrong-pw-Qx9"), "Access denied" },
        { "refused port", refusedPort, Password, "Can't connect" },
    };
    openBrowser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        enter(QString::number(c.port), c.password);
        part<QPushButton>("DBConnectButton")->click();
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Connetion failed."); }));
        ASSERT_EQ(ui.messages.size(), 1);
        const QString text = ui.messages.first().text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Failed to connect to the DB server\n127.0.0.1; %1; browser; contacts\n\n")
                .arg(c.port)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.error))) << text.toStdString();
        EXPECT_FALSE(text.contains(c.password));
        EXPECT_FALSE(status().contains(c.password));
        EXPECT_TRUE(part<QWidget>("DBConnectButton")->isEnabled());
        EXPECT_FALSE(part<QWidget>("DBDisconnectButton")->isEnabled());
        EXPECT_FALSE(part<QWidget>("DBTablesListBox")->isEnabled());
        EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
    }
    EXPECT_EQ(part<QLineEdit>("DBPasswordField")->echoMode(), QLineEdit::Password);
}

TEST_F(DBMySQLBrowserTest, ALoginRefusedOverAPlainLinkSaysWhyAndWhatToDo)
{
    FakeMySqlServer::Script script;
    script.login
        = { { FakeMySqlServer::loginSwitch("mysql_old_password", FakeMySqlServer::scramble().left(8)) } };
    FakeMySqlServer fake(script);
    openBrowser();
    enter(QString::number(fake.port()), Password);
    part<QPushButton>("DBConnectButton")->click();
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Connetion failed."); }));
    fake.join();
    EXPECT_TRUE(fake.afterLastRequest().isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    const QString text = ui.messages.first().text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Failed to connect to the DB server\n127.0.0.1; %1; browser; contacts\n\n")
            .arg(fake.port())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(mysql_old_password) over a connection that is not encrypted")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Enable TLS"))) << text.toStdString();
}

TEST_F(DBMySQLBrowserTest, RefusesAPortOutsideTheRangeBeforeConnecting)
{
    openBrowser();
    for (const char* port : { "0", "65536", "abc", "", "3306x" }) {
        SCOPED_TRACE(port);
        ui.messages.clear();
        enter(QString::fromLatin1(port), Password);
        // Return in a field presses Connect, the window's default button.
        QTest::keyClick(part<QLineEdit>("DBPortField"), Qt::Key_Return);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().text, QStringLiteral("The port must be a number from 1 to 65535."));
        EXPECT_EQ(status(), QStringLiteral("Idle"));
        EXPECT_FALSE(browser->findChild<DBBrowserSession*>());
        EXPECT_TRUE(part<QWidget>("DBConnectButton")->isEnabled());
    }
}

TEST_F(DBMySQLBrowserTest, DisconnectKeepsTheValuesAndAHandOverThenNeedsATable)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));
    part<QPushButton>("DBDisconnectButton")->click();
    EXPECT_EQ(status(), QStringLiteral("Idle."));
    EXPECT_TRUE(rows("DBTablesListBox").isEmpty());
    EXPECT_TRUE(rows("DBFieldsListBox").isEmpty());
    EXPECT_EQ(rows("DBValuesListBox").size(), 4);
    EXPECT_TRUE(part<QWidget>("DBConnectButton")->isEnabled());
    EXPECT_FALSE(part<QWidget>("DBDisconnectButton")->isEnabled());

    ASSERT_TRUE(part<QWidget>("UseValuesButton")->isEnabled());
    part<QPushButton>("UseValuesButton")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, DBBrowserText::noTableSelectedText());
    EXPECT_TRUE(browser && browser->isVisible());
    EXPECT_EQ(window->engine().GetNrOfRecords(), 0);
}

TEST_F(DBMySQLBrowserTest, ClearingTheTableChoiceEmptiesFieldsAndValues)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));
    part<QTreeView>("DBTablesListBox")->selectionModel()->clearSelection();
    EXPECT_TRUE(rows("DBFieldsListBox").isEmpty());
    EXPECT_TRUE(rows("DBValuesListBox").isEmpty());
}

TEST_F(DBMySQLBrowserTest, RefusesAHandOverToAClosedOrBusyImportWindow)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));

    // A job runs from Run() until its end reaches the GUI thread.
    window->engine().SetSimpleInFile(makeFile(QStringLiteral("a.txt"), "a\tb\n"));
    window->engine().SetJob(QuABImporter::JobTestSource);
    window->engine().Run();
    part<QPushButton>("UseValuesButton")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, DBBrowserText::importWindowBusyText());
    EXPECT_TRUE(browser && browser->isVisible());
    ASSERT_TRUE(waitForEngine());

    ui.messages.clear();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window);
    part<QPushButton>("UseValuesButton")->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, DBBrowserText::noImportWindowText());
    EXPECT_TRUE(browser && browser->isVisible());
}

TEST_F(DBMySQLBrowserTest, OneBrowserFeedsTheImportWindowThatOpenedItLast)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));

    QPointer<ImportWindow> second = new ImportWindow(book.get(), nullptr);
    DBMySQLBrowser* first = browser;
    openBrowser(second);
    EXPECT_EQ(browser.data(), first);
    EXPECT_EQ(status(), QStringLiteral("4 records in table."));

    part<QPushButton>("UseValuesButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !browser || !browser->isVisible(); }));
    EXPECT_EQ(second->engine().GetNrOfRecords(), 4);
    EXPECT_EQ(second->control<QLabel>("FileLineNumber")->text(), QStringLiteral("4 records [4 fields]."));
    EXPECT_EQ(window->engine().GetNrOfRecords(), 0);
    delete second.data();
}

TEST_F(DBMySQLBrowserTest, AReopenedBrowserStartsFromItsFirstState)
{
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("people"), QStringLiteral("4 records in table."));
    closeBrowser();
    ASSERT_FALSE(browser);

    openBrowser();
    EXPECT_EQ(status(), QStringLiteral("Idle"));
    EXPECT_EQ(part<QLineEdit>("DBPortField")->text(), QStringLiteral("3306"));
    EXPECT_TRUE(part<QLineEdit>("DBPasswordField")->text().isEmpty());
    EXPECT_TRUE(rows("DBTablesListBox").isEmpty());
    EXPECT_TRUE(rows("DBValuesListBox").isEmpty());
    EXPECT_TRUE(part<QWidget>("DBConnectButton")->isEnabled());
    EXPECT_FALSE(part<QWidget>("DBDisconnectButton")->isEnabled());
    EXPECT_FALSE(part<QWidget>("UseValuesButton")->isEnabled());
    EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
}

TEST_F(DBMySQLBrowserTest, CtrlWClosesTheBrowserInFront)
{
    openBrowser();
    QApplication::setActiveWindow(browser);
    QCoreApplication::processEvents();
    QTest::keyClick(part<QLineEdit>("DBAddressField"), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!browser || !browser->isVisible());
}

TEST_F(DBMySQLBrowserTest, ClosingWhileATableLoadsLeavesNothingRunning)
{
    openBrowser();
    connectBrowser();
    chooseTable(QStringLiteral("people"));
    EXPECT_TRUE(part<QWidget>("ChasingArrows1")->isVisible());
    closeBrowser();
    EXPECT_FALSE(browser);
    EXPECT_TRUE(waitUntil([] { return DBBrowserSession::runningWorkers() == 0; }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DBMySQLBrowserTest, ATableGoneBeforeTheHandOverIsToldAndTheWindowStays)
{
    ASSERT_TRUE(g_server->run(
        "CREATE TABLE contacts.scratch (a VARCHAR(10)); INSERT INTO contacts.scratch VALUES ('z');"));
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("scratch"), QStringLiteral("One record in table."));
    ASSERT_TRUE(g_server->run("DROP TABLE contacts.scratch;"));

    part<QPushButton>("UseValuesButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !ui.messages.isEmpty(); }));
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("The rows of the table \"scratch\" could not be read.\n\n")))
        << ui.messages.first().text.toStdString();
    EXPECT_TRUE(browser && browser->isVisible());
    EXPECT_EQ(status(), QStringLiteral("One record in table."));
    EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
    EXPECT_TRUE(part<QWidget>("UseValuesButton")->isEnabled());
    EXPECT_EQ(window->engine().GetNrOfRecords(), 0);
}

TEST_F(DBMySQLBrowserTest, WaitsForASilentServerWithoutFreezingAndDisconnectGivesUp)
{
    // Accepts the connection but never greets, as a server behind a broken link would.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    openBrowser();
    enter(QString::number(silent.serverPort()), Password);
    part<QPushButton>("DBConnectButton")->click();
    // The event loop keeps running meanwhile: that is what lets the connection be seen.
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    QTcpSocket* client = silent.nextPendingConnection();
    EXPECT_EQ(status(), QStringLiteral("Connecting..."));
    EXPECT_TRUE(part<QWidget>("ChasingArrows1")->isVisible());
    EXPECT_FALSE(part<QWidget>("DBConnectButton")->isEnabled());
    ASSERT_TRUE(part<QWidget>("DBDisconnectButton")->isEnabled());

    // Escape presses Disconnect, the window's cancel button.
    QTest::keyClick(part<QLineEdit>("DBAddressField"), Qt::Key_Escape);
    EXPECT_EQ(status(), QStringLiteral("Idle."));
    EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
    EXPECT_TRUE(part<QWidget>("DBConnectButton")->isEnabled());
    EXPECT_FALSE(part<QWidget>("DBDisconnectButton")->isEnabled());

    // The abandoned attempt ends without waiting for the server's greeting or the time-out.
    EXPECT_TRUE(waitUntil([] { return DBBrowserSession::runningWorkers() == 0; }, 3000));
    client->abort();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Idle."));
}

TEST_F(DBMySQLBrowserTest, ListsThatCannotBeReadSayNoTablesFoundAndWhy)
{
    openBrowser();
    // Without a database name the server has no table list to give; nothing went wrong.
    enter(QString::number(g_server->port()), Password);
    part<QLineEdit>("DBDBNameField")->clear();
    part<QPushButton>("DBConnectButton")->click();
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("No tables found"); }))
        << status().toStdString();
    EXPECT_TRUE(part<QWidget>("DBDisconnectButton")->isEnabled());
    EXPECT_TRUE(rows("DBTablesListBox").isEmpty());
    EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty());
    part<QPushButton>("DBDisconnectButton")->click();

    // The server refuses the list, or the link breaks while it is read.
    for (const auto statements :
        { FakeMySqlServer::Statements::Refuse, FakeMySqlServer::Statements::DropTheLink }) {
        ui.messages.clear();
        FakeMySqlServer::Script script;
        script.statements = statements;
        FakeMySqlServer fake(script);
        enter(QString::number(fake.port()), Password);
        part<QPushButton>("DBConnectButton")->click();
        ASSERT_TRUE(waitUntil([this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(status(), QStringLiteral("No tables found"));
        EXPECT_TRUE(
            ui.messages.first().text.startsWith(QStringLiteral("The list of tables could not be read.\n\n")));
        EXPECT_TRUE(ui.messages.first().text.contains(statements == FakeMySqlServer::Statements::Refuse
                ? QStringLiteral("max_user_connections")
                : QStringLiteral("Lost connection")))
            << ui.messages.first().text.toStdString();
        EXPECT_TRUE(part<QWidget>("DBDisconnectButton")->isEnabled());
        EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
        part<QPushButton>("DBDisconnectButton")->click();
    }

    // A table dropped after the list was read has no fields to show.
    ui.messages.clear();
    ASSERT_TRUE(g_server->run("CREATE TABLE contacts.fleeting (a INT);"));
    connectBrowser();
    ASSERT_TRUE(g_server->run("DROP TABLE contacts.fleeting;"));
    chooseTable(QStringLiteral("fleeting"));
    ASSERT_TRUE(waitUntil([this] { return !part<QWidget>("ChasingArrows1")->isVisible(); }));
    EXPECT_EQ(status(), QStringLiteral("No tables found"));
    EXPECT_TRUE(rows("DBFieldsListBox").isEmpty());
    EXPECT_FALSE(part<QWidget>("UseValuesButton")->isEnabled());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("The fields of the table \"fleeting\" could not be read.\n\n")))
        << ui.messages.first().text.toStdString();
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("doesn't exist")));
}

TEST_F(DBMySQLBrowserTest, ARefusedReconnectSaysWhyTheFieldsAreMissing)
{
    const auto server = startDoomedServer();
    ASSERT_TRUE(server);
    // A read stopped half-way drops its link; the next statement makes it again.
    startLargeRead(server.get());
    part<QTreeView>("DBTablesListBox")->selectionModel()->clearSelection();
    ASSERT_TRUE(waitUntil([this] { return !part<QWidget>("ChasingArrows1")->isVisible(); }));
    QTest::qWait(300);
    server->stop();

    chooseTable(QStringLiteral("few"));
    ASSERT_TRUE(waitUntil([this] { return !ui.messages.isEmpty(); }, 15000));
    EXPECT_EQ(status(), QStringLiteral("No tables found"));
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("The fields of the table \"few\" could not be read.\n\n")))
        << ui.messages.first().text.toStdString();
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("Can't connect")))
        << ui.messages.first().text.toStdString();
    EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
}

TEST_F(DBMySQLBrowserTest, ALostServerIsToldAndTheEngineKeepsItsRecords)
{
    const QStringList header { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l" };
    for (const char* read : { "table read", "hand-over" }) {
        SCOPED_TRACE(read);
        const bool handOver = QByteArray(read) == "hand-over";
        const auto server = startDoomedServer();
        ASSERT_TRUE(server);
        window->engine().AddDataSamplesAndHeader({}, {});
        handOverRows(QList<QStringList>(5, header), header);
        const QString summary = window->control<QLabel>("FileLineNumber")->text();
        ASSERT_EQ(summary, QStringLiteral("5 records [12 fields]."));
        ui.messages.clear();
        openBrowser();
        connectBrowser(server.get());

        QString table = QStringLiteral("big");
        if (handOver) {
            // The rows are read afresh at the hand-over; by then the table has grown large.
            table = QStringLiteral("few");
            showTable(table, QStringLiteral("2 records in table."));
            ASSERT_TRUE(server->run(
                "DROP TABLE contacts.few; CREATE VIEW contacts.few AS SELECT * FROM contacts.big;"));
            part<QPushButton>("UseValuesButton")->click();
            ASSERT_EQ(status(), QStringLiteral("Forwarding data..."));
        } else {
            chooseTable(table);
            ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Loading table data..."); }));
        }
        QTest::qWait(300);
        ::kill(pid_t(server->pid()), SIGKILL);
        ASSERT_TRUE(waitUntil([this] { return !ui.messages.isEmpty(); }, 30000));
        EXPECT_TRUE(ui.messages.first().text.startsWith(
            QStringLiteral("The rows of the table \"%1\" could not be read.\n\n").arg(table)))
            << ui.messages.first().text.toStdString();
        EXPECT_TRUE(browser && browser->isVisible());
        EXPECT_FALSE(part<QWidget>("ChasingArrows1")->isVisible());
        if (handOver) {
            EXPECT_EQ(status(), QStringLiteral("2 records in table."));
        } else {
            EXPECT_EQ(status(), QStringLiteral("Loading table schema"));
            EXPECT_TRUE(rows("DBValuesListBox").isEmpty());
            EXPECT_FALSE(part<QWidget>("DBValuesListBox")->isEnabled());
            EXPECT_FALSE(part<QWidget>("UseValuesButton")->isEnabled());
        }
        EXPECT_EQ(window->engine().GetNrOfRecords(), 5);
        EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), summary);
        closeBrowser();
    }
}

TEST_F(DBMySQLBrowserTest, ALongValueIsShownByItsStartAndHandedOverWhole)
{
    ASSERT_TRUE(
        g_server->run("CREATE TABLE contacts.long_note (id INT, note LONGTEXT);"
                      "INSERT INTO contacts.long_note VALUES (1, CONCAT('Note ', REPEAT('x', 8000000)));"));
    openBrowser();
    connectBrowser();
    showTable(QStringLiteral("long_note"), QStringLiteral("One record in table."));
    const QStringList shown = rows("DBValuesListBox");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("1; Note xxx")));
    EXPECT_LE(shown.first().size(), 300);

    part<QPushButton>("UseValuesButton")->click();
    ASSERT_TRUE(waitUntil([this] { return !browser || !browser->isVisible(); }));
    ASSERT_TRUE(g_server->run("DROP TABLE contacts.long_note;"));
    ASSERT_EQ(window->engine().GetNrOfRecords(), 1);
    const QString note = window->engine().GetRecordUsingIndex(0)->items().value(1);
    EXPECT_EQ(note.size(), 8000005);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Note xxx")));
}

TEST_F(DBMySQLBrowserTest, ALargeReadStopsAtOnce)
{
    const auto workersEnded = [] { return DBBrowserSession::runningWorkers() == 0; };
    const auto disconnect = [this] { part<QPushButton>("DBDisconnectButton")->click(); };
    const struct
    {
        const char* what;
        bool stalled; // the server stops sending (SIGSTOP) first
        std::function<void()> act;
        std::function<bool()> done;
    } cases[] = {
        { "another table", false, [this] { chooseTable(QStringLiteral("select")); },
            [this] { return status() == QStringLiteral("One record in table."); } },
        { "Disconnect", false, disconnect, workersEnded },
        // A server gone silent sends nothing more: the read stops without waiting for it.
        { "Disconnect from a silent server", true, disconnect, workersEnded },
        { "close before a silent server", true, [this] { closeBrowser(); }, workersEnded },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const auto own = c.stalled ? startDoomedServer() : nullptr;
        openBrowser();
        connectBrowser(own.get());
        chooseTable(QStringLiteral("big"));
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Loading table data..."); }));
        QTest::qWait(200);
        if (own)
            ::kill(pid_t(own->pid()), SIGSTOP);
        c.act();
        EXPECT_TRUE(waitUntil(c.done, 3000));
        EXPECT_TRUE(ui.messages.isEmpty());
        closeBrowser();
        EXPECT_TRUE(waitUntil([] { return DBBrowserSession::runningWorkers() == 0; }));
    }
}

TEST_F(DBMySQLBrowserTest, ALongTableFillsTheValuesListAsItsRowsArrive)
{
    ASSERT_TRUE(
        g_server->run("CREATE VIEW contacts.thousands AS SELECT seq AS id FROM contacts.seq_1_to_5000;"));
    openBrowser();
    connectBrowser();
    auto* list = part<QTableView>("DBValuesListBox");
    ASSERT_TRUE(list);
    QStringList statusAtEachBatch;
    int shownBefore = 0;
    const QMetaObject::Connection batches = QObject::connect(
        list->model(), &QAbstractItemModel::rowsInserted, list, [&](const QModelIndex&, int first, int last) {
            // Each batch goes after the rows already shown.
            EXPECT_EQ(first, shownBefore);
            shownBefore = last + 1;
            statusAtEachBatch << status();
        });
    showTable(QStringLiteral("thousands"), QStringLiteral("5000 records in table."));
    QObject::disconnect(batches);
    ASSERT_TRUE(g_server->run("DROP VIEW contacts.thousands;"));
    // The first rows were shown while the rest was still being read, and the list grew at its
    // end instead of being filled at once when the last row had come.
    EXPECT_GE(statusAtEachBatch.size(), 2);
    EXPECT_EQ(statusAtEachBatch.value(0), QStringLiteral("Loading table data..."));
    const QStringList shown = rows("DBValuesListBox");
    ASSERT_EQ(shown.size(), 5000);
    EXPECT_EQ(shown.first(), QStringLiteral("1"));
    EXPECT_EQ(shown.at(2500), QStringLiteral("2501"));
    EXPECT_EQ(shown.last(), QStringLiteral("5000"));
    EXPECT_TRUE(part<QWidget>("UseValuesButton")->isEnabled());
    // One fixed row height, as high as the other lists' rows: no row is ever measured.
    EXPECT_EQ(list->verticalHeader()->sectionResizeMode(4999), QHeaderView::Fixed);
    EXPECT_EQ(list->rowHeight(4999), part<QTreeView>("DBTablesListBox")->sizeHintForRow(0));
    EXPECT_FALSE(list->verticalHeader()->isVisible());
    EXPECT_FALSE(list->showGrid());

    // A read stopped half-way leaves none of its rows behind, which would pass for the table.
    chooseTable(QStringLiteral("big"));
    ASSERT_TRUE(waitUntil([&] {
        return status() == QStringLiteral("Loading table data...") && list->model()->rowCount() > 0;
    }));
    part<QPushButton>("DBDisconnectButton")->click();
    EXPECT_EQ(list->model()->rowCount(), 0);
}

TEST_F(DBMySQLBrowserTest, DisconnectOrCloseStopsMakingALinkToASilentServer)
{
    const auto workersEnded = [] { return DBBrowserSession::runningWorkers() == 0; };
    const struct
    {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        { "Disconnect", [this] { part<QPushButton>("DBDisconnectButton")->click(); } },
        { "close", [this] { closeBrowser(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const auto server = startDoomedServer();
        ASSERT_TRUE(server);
        startLargeRead(server.get());
        QTest::qWait(200);
        // The server goes silent; choosing another table stops the read, which drops the link,
        // and the worker makes it again: the server's system still accepts, but no greeting comes.
        ::kill(pid_t(server->pid()), SIGSTOP);
        chooseTable(QStringLiteral("few"));
        QTest::qWait(300);
        ASSERT_FALSE(workersEnded());
        c.act();
        EXPECT_TRUE(waitUntil(workersEnded, 3000));
        EXPECT_TRUE(ui.messages.isEmpty());
        closeBrowser();
    }
}

TEST_F(DBMySQLBrowserTest, AStoppedReadEndsItsServerSessionAtOnce)
{
    const auto server = startDoomedServer();
    ASSERT_TRUE(server);
    // Sessions left behind would soon use up what the account may hold.
    ASSERT_TRUE(server->run("ALTER USER 'browser'@'%' WITH MAX_USER_CONNECTIONS 4;"));
    const auto sessions = [&] {
        return server->query("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'browser';")
            .trimmed();
    };
    openBrowser();
    connectBrowser(server.get());
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        chooseTable(QStringLiteral("big"));
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Loading table data..."); }));
        QTest::qWait(200);
        chooseTable(QStringLiteral("few"));
        ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("2 records in table."); }, 15000))
            << status().toStdString();
        ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.first().text.toStdString();
    }
    // The browser's own link is the only session left.
    EXPECT_TRUE(waitUntil([&] { return sessions() == "1"; }, 3000)) << sessions().toStdString();
}
