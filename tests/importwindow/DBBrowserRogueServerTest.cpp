// A rogue server may answer any statement with a request for a local file ("LOAD DATA
// LOCAL"), or ask at login for the password in a form that gives it away over a link that is
// not encrypted. This one does either and records what the client sends back. The client library of Debian 12
// already refuses a file request that no LOAD statement asked for; the browser's own switch keeps that true
// whatever the library's defaults, and says so to the server before the login.

#include "FakeMySqlServer.h"
#include "importwindow/DBBrowserConnection.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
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
    constexpr quint32 LocalFiles = 0x80;
    EXPECT_EQ(server->clientCapabilities() & LocalFiles, 0u);
}

TEST(DBBrowserConnection, SendsNothingThatGivesThePasswordAwayOverAPlainLink)
{
    const QString password = QStringLiteral("pw-Clear#7");
    const QByteArray scramble = FakeMySqlServer::scramble();
    const struct
    {
        const char* login;
        QList<QByteArrayList> requests; // after the client's answer to the greeting, and so on
        const char* named; // in the refusal
    } cases[] = {
        { "clear text", { { FakeMySqlServer::loginSwitch("mysql_clear_password", {}) } }, "clear text" },
        // PAM's dialog: one question, for the password, and the last one.
        { "dialog",
            { { QByteArray("\xfe"
                           "dialog\0"
                           "\x05Password: ",
                19) } },
            "clear text" },
        // The scramble is answered; then the server says its cache lacks the account.
        { "caching_sha2_password full authentication",
            { { FakeMySqlServer::loginSwitch("caching_sha2_password", scramble) },
                { QByteArray("\x01\x04") } },
            "caching_sha2_password" },
        // The library would ask for the server's key and encrypt the password with it.
        { "sha256_password", { { FakeMySqlServer::loginSwitch("sha256_password", scramble) } },
            "sha256_password" },
        { "old scramble", { { FakeMySqlServer::loginSwitch("mysql_old_password", scramble.left(8)) } },
            "mysql_old_password" },
        // A server before 4.1 asks for the old scramble with a bare 0xfe.
        { "old scramble, short request", { { QByteArray("\xfe") } }, "mysql_old_password" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        FakeMySqlServer::Script script;
        script.login = c.requests;
        FakeMySqlServer server(script);
        ASSERT_NE(server.port(), 0);
        QString error;
        {
            DBBrowserConnection connection;
            error = connection.open(settingsFor(server, password));
        }
        server.join();
        std::cout << "[ fake server, " << c.login << " ]\n  "
                  << server.log().join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_EQ(
            server.loginPackets().size(), c.requests.size()); // the client did answer up to the last request
        EXPECT_TRUE(server.afterLastRequest().isEmpty())
            << server.afterLastRequest().toHex(' ').toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("not encrypted"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("Enable TLS"))) << error.toStdString();
    }
}

TEST(DBBrowserConnection, LogsInWithCachingSha2sScrambleOverAPlainLink)
{
    // The server has the account in its cache: the scramble is all it needs.
    const QByteArray challenge("0123456789ABCDEFGHIJ");
    FakeMySqlServer::Script script;
    script.login = { { FakeMySqlServer::loginSwitch("caching_sha2_password", challenge) },
        { QByteArray("\x01\x03"), FakeMySqlServer::ok() } };
    script.statements = FakeMySqlServer::Statements::Refuse;
    FakeMySqlServer server(script);
    const QString password = QStringLiteral("pw-Fast#9");
    {
        DBBrowserConnection connection;
        EXPECT_EQ(connection.open(settingsFor(server, password)), QString());
        EXPECT_FALSE(connection.isEncrypted());
    }
    server.join();
    // SHA256(password) XOR SHA256(SHA256(SHA256(password)), challenge)
    const auto sha256
        = [](const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); };
    const QByteArray hashed = sha256(password.toUtf8());
    QByteArray expected = sha256(sha256(hashed) + challenge);
    for (int i = 0; i < expected.size(); ++i)
        expected[i] = char(expected[i] ^ hashed[i]);
    const QByteArrayList packets = server.loginPackets();
    ASSERT_EQ(packets.size(), 2);
    EXPECT_EQ(packets.at(1).toHex(), expected.toHex());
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
