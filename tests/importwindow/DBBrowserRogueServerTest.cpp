// A rogue server may answer any statement with a request for a local file ("LOAD DATA
// LOCAL"), or ask for the password in clear text at login. This one does either and records
// what the client sends back. The client library of Debian 12 already refuses a file request
// that no LOAD statement asked for; the browser's own switch keeps that true whatever the
// library's defaults, and says so to the server before the login.

#include "FakeMySqlServer.h"
#include "importwindow/DBBrowserConnection.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

DBConnectionSettings settingsFor(
    const FakeMySqlServer& server, const QString& password = QStringLiteral("anything"))
{
    DBConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.userName = QStringLiteral("anyone");
    settings.password = password;
    settings.databaseName = QStringLiteral("contacts");
    return settings;
}

} // namespace

TEST(DBBrowserConnection, GivesARogueServerNoLocalFile)
{
    QTemporaryDir dir;
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile secret(secretPath);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("not for the server\n");
    }
    FakeMySqlServer::Script script;
    script.fileName = secretPath.toLocal8Bit();
    auto server = std::make_unique<FakeMySqlServer>(script);
    ASSERT_NE(server->port(), 0);
    {
        DBBrowserConnection connection;
        ASSERT_EQ(connection.open(settingsFor(*server)), QString());
        connection.tableNames();
        connection.fields(QStringLiteral("people"));
        connection.selectAll(QStringLiteral("people"), [](const QStringList&) { return true; });
    }
    server->join();
    EXPECT_GE(server->fileRequests(), 3); // one for each statement
    EXPECT_TRUE(server->fileBytesReceived().isEmpty()) << server->fileBytesReceived().toStdString();
    // Local files were refused before the login already: the client did not offer them.
    constexpr quint32 kLocalFiles = 0x80;
    EXPECT_EQ(server->clientCapabilities() & kLocalFiles, 0u);
}

TEST(DBBrowserConnection, SendsNoPasswordInClearTextOverAPlainLink)
{
    const QString password = QStringLiteral("pw-Clear#7");
    const struct
    {
        const char* login;
        QByteArray loginSwitch;
    } cases[] = {
        { "clear text", QByteArray("\xfemysql_clear_password", 22) },
        // PAM's dialog: one question, for the password, and the last one.
        { "dialog",
            QByteArray("\xfe"
                       "dialog\0"
                       "\x05Password: ",
                19) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        FakeMySqlServer::Script script;
        script.login = { { c.loginSwitch } };
        FakeMySqlServer server(script);
        ASSERT_NE(server.port(), 0);
        QString error;
        {
            DBBrowserConnection connection;
            error = connection.open(settingsFor(server, password));
        }
        server.join();
        EXPECT_NE(server.clientCapabilities(), 0u); // the client did answer the greeting
        EXPECT_FALSE(server.afterLastRequest().contains(password.toUtf8()))
            << server.afterLastRequest().toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("clear text"))) << error.toStdString();
    }
}

TEST(DBBrowserConnection, ListsThatCannotBeReadGiveTheServersReason)
{
    const struct
    {
        const char* what;
        FakeMySqlServer::Statements statements;
        const char* reason;
    } cases[] = {
        { "refused", FakeMySqlServer::Statements::Refuse, "exceeded the 'max_user_connections' resource" },
        { "link lost", FakeMySqlServer::Statements::DropTheLink, "Lost connection" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMySqlServer::Script script;
        script.statements = c.statements;
        FakeMySqlServer server(script);
        DBBrowserConnection connection;
        ASSERT_EQ(connection.open(settingsFor(server)), QString());
        QString tablesError;
        EXPECT_FALSE(connection.tableNames(&tablesError).has_value());
        EXPECT_TRUE(tablesError.contains(QLatin1String(c.reason))) << tablesError.toStdString();
        QString fieldsError;
        EXPECT_FALSE(connection.fields(QStringLiteral("people"), &fieldsError).has_value());
        EXPECT_FALSE(fieldsError.isEmpty());
    }
}
