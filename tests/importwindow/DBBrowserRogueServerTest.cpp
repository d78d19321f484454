// A rogue server may answer any statement with a request for a local file ("LOAD DATA
// LOCAL"), or ask for the password in clear text at login. This one does either and records
// what the client sends back. The client library of Debian 12 already refuses a file request
// that no LOAD statement asked for; the browser's own switch keeps that true whatever the
// library's defaults, and says so to the server before the login.

#include "importwindow/DBBrowserConnection.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

/// Speaks just enough of the MySQL protocol: a greeting, any login accepted, then a file
/// request for each statement and an error for anything else. Or, asking for clear text, a
/// switch of the login to the clear-text password after the client's first answer.
class RogueServer
{
public:
    /// Without a switch, any login is accepted; with one, the server answers the client's
    /// first answer with it (0xfe, the login's name and its data) and records the reply.
    explicit RogueServer(QByteArray fileName, QByteArray loginSwitch = {})
        : m_fileName(std::move(fileName))
        , m_loginSwitch(std::move(loginSwitch))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_listener, 1) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RogueServer() { join(); }

    /// Waits until the client has gone (or stops waiting for one); the counts are final then.
    void join()
    {
        if (!m_thread.joinable())
            return;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    int port() const { return m_port; }
    /// Everything the client sent in answer to the file requests; must stay empty.
    QByteArray fileBytesReceived() const { return m_received; }
    int fileRequests() const { return m_requests; }
    /// The capability flags of the client's login answer.
    quint32 clientCapabilities() const { return m_capabilities; }
    /// Everything the client sent in answer to the login switch.
    QByteArray switchAnswer() const { return m_switchAnswer; }

private:
    static QByteArray packet(quint8 sequence, const QByteArray& payload)
    {
        QByteArray header(4, '\0');
        header[0] = char(payload.size() & 0xff);
        header[1] = char((payload.size() >> 8) & 0xff);
        header[2] = char((payload.size() >> 16) & 0xff);
        header[3] = char(sequence);
        return header + payload;
    }
    bool readExactly(int socket, char* into, int size)
    {
        for (int done = 0; done < size;) {
            const ssize_t got = ::recv(socket, into + done, size - done, 0);
            if (got <= 0)
                return false;
            done += int(got);
        }
        return true;
    }
    bool readPacket(int socket, quint8& sequence, QByteArray& payload)
    {
        unsigned char header[4];
        if (!readExactly(socket, reinterpret_cast<char*>(header), 4))
            return false;
        payload.resize(header[0] | header[1] << 8 | header[2] << 16);
        sequence = header[3];
        return readExactly(socket, payload.data(), int(payload.size()));
    }
    static void send(int socket, const QByteArray& bytes)
    {
        ::send(socket, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
    }

    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const quint32 capabilities = 0x1 | 0x2 | 0x4 | 0x8 | 0x80 /* local files */ | 0x200 | 0x2000 | 0x8000
            | 0x10000 | 0x20000 | 0x80000;
        const QByteArray scramble("abcdefghijklmnopqrst");
        QByteArray greeting;
        greeting += char(10);
        greeting += QByteArray("5.7.0-rogue", 12); // with its terminating zero
        greeting += QByteArray("\x07\x00\x00\x00", 4);
        greeting += scramble.left(8) + '\0';
        greeting += char(capabilities & 0xff);
        greeting += char((capabilities >> 8) & 0xff);
        greeting += char(0x21); // utf8
        greeting += QByteArray("\x02\x00", 2);
        greeting += char((capabilities >> 16) & 0xff);
        greeting += char((capabilities >> 24) & 0xff);
        greeting += char(21);
        greeting += QByteArray(10, '\0');
        greeting += scramble.mid(8) + '\0';
        greeting += QByteArray("mysql_native_password", 22);
        const QByteArray ok("\x00\x00\x00\x02\x00\x00\x00", 7);

        quint8 sequence = 0;
        QByteArray payload;
        send(client, packet(0, greeting));
        if (readPacket(client, sequence, payload) && payload.size() >= 4) {
            m_capabilities = quint8(payload[0]) | quint8(payload[1]) << 8 | quint8(payload[2]) << 16
                | quint32(quint8(payload[3])) << 24;
            if (!m_loginSwitch.isEmpty()) {
                send(client, packet(quint8(sequence + 1), m_loginSwitch));
                while (readPacket(client, sequence, payload))
                    m_switchAnswer += payload;
                ::close(client);
                return;
            }
            send(client, packet(quint8(sequence + 1), ok));
            while (readPacket(client, sequence, payload) && !payload.isEmpty()
                && payload.at(0) != 1 /* quit */) {
                if (payload.at(0) != 3 /* query */) {
                    send(client, packet(1, QByteArray("\xff\x17\x04#08S01no", 11)));
                    continue;
                }
                ++m_requests;
                send(client, packet(1, '\xfb' + m_fileName));
                // The client answers with the file's packets, then an empty one.
                quint8 last = 1;
                while (readPacket(client, sequence, payload)) {
                    last = sequence;
                    if (payload.isEmpty())
                        break;
                    m_received += payload;
                }
                send(client, packet(quint8(last + 1), ok));
            }
        }
        ::close(client);
    }

    QByteArray m_fileName;
    QByteArray m_loginSwitch;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
    int m_requests = 0;
    quint32 m_capabilities = 0;
    QByteArray m_switchAnswer;
};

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
    auto server = std::make_unique<RogueServer>(secretPath.toLocal8Bit());
    ASSERT_NE(server->port(), 0);
    {
        DBBrowserConnection connection;
        DBConnectionSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server->port();
        settings.userName = QStringLiteral("anyone");
        settings.password = QStringLiteral("anything");
        ASSERT_EQ(connection.open(settings), QString());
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
        RogueServer server({}, c.loginSwitch);
        ASSERT_NE(server.port(), 0);
        QString error;
        {
            DBBrowserConnection connection;
            DBConnectionSettings settings;
            settings.host = QStringLiteral("127.0.0.1");
            settings.port = server.port();
            settings.userName = QStringLiteral("anyone");
            settings.password = password;
            error = connection.open(settings);
        }
        server.join();
        EXPECT_NE(server.clientCapabilities(), 0u); // the client did answer the greeting
        EXPECT_FALSE(server.switchAnswer().contains(password.toUtf8()))
            << server.switchAnswer().toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("clear text"))) << error.toStdString();
    }
}
