#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <mutex>
#include <thread>

/// Speaks just enough of the MySQL protocol on a loopback port, on a thread of its own, for
/// one client: a greeting offering no TLS, a login as the script says, then an answer of the
/// script's kind to each statement. It records what the client sends.
class FakeMySqlServer
{
public:
    /// What the server does with each statement once the client is logged in.
    enum class Statements {
        AskForAFile, // a request for the local file named (the answer a rogue server may give)
        Refuse, // the script's error packet
        DropTheLink, // closes the link
    };

    struct Script
    {
        /// After each packet of the client's login (the first is its answer to the greeting),
        /// the server sends the next of these lists of packets. An OK packet ends the login;
        /// when the lists run out without one, the server only listens, and records what the
        /// client sends until it goes (afterLastRequest()).
        QList<QByteArrayList> login { { ok() } };
        Statements statements = Statements::AskForAFile;
        QByteArray fileName;
        QByteArray refusal
            = error(1226, "42000", "User 'anyone' has exceeded the 'max_user_connections' resource");
    };

    explicit FakeMySqlServer(Script script);
    ~FakeMySqlServer();
    FakeMySqlServer(const FakeMySqlServer&) = delete;
    FakeMySqlServer& operator=(const FakeMySqlServer&) = delete;

    /// Waits until the client has gone (or stops waiting for one); what was recorded is final then.
    void join();
    int port() const { return m_port; }

    /// The 20 bytes of the greeting's challenge, which switch packets repeat.
    static QByteArray scramble();
    static QByteArray ok();
    static QByteArray error(int code, const char* state, const char* text);
    /// A request to switch the login to the one named, with the challenge it takes.
    static QByteArray loginSwitch(const QByteArray& login, const QByteArray& challenge);

    /// The capability flags of the client's answer to the greeting.
    quint32 clientCapabilities() const;
    /// The packets of the client's login, in order.
    QByteArrayList loginPackets() const;
    /// Everything the client sent after the last packet of a login the script did not accept.
    QByteArray afterLastRequest() const;
    /// Everything the client sent in answer to file requests, and how many were made.
    QByteArray fileBytesReceived() const;
    int fileRequests() const;
    /// What happened, a line for each step, for a test's record.
    QStringList log() const;

private:
    void serve();
    void serveClient(int client);
    void note(const QString& line);

    Script m_script;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    quint32 m_capabilities = 0;
    QByteArrayList m_loginPackets;
    QByteArray m_afterLastRequest;
    QByteArray m_fileBytes;
    int m_fileRequests = 0;
    QStringList m_log;
};
