#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// A MariaDB server of a test's own: a fresh data folder in a temporary folder, listening on
/// loopback only, on a free port, with bounded waits; stopped by its PID. The root account
/// (no password) is reached through the server's socket in that folder only.
class PrivateMariaDb
{
public:
    PrivateMariaDb() = default;
    ~PrivateMariaDb();
    PrivateMariaDb(const PrivateMariaDb&) = delete;
    PrivateMariaDb& operator=(const PrivateMariaDb&) = delete;

    /// Installs the system tables and starts the server, with the options given beside the
    /// harness's own; false (see error()) on failure.
    bool start(const QStringList& serverOptions = {});
    /// Stops the server: SIGTERM to its PID, SIGKILL when it does not end in time.
    void stop();

    int port() const { return m_port; }
    /// The server's process, for tests that stop or kill it.
    qint64 pid() const { return m_server.processId(); }
    QString error() const { return m_error; }

    /// Runs SQL as root through the MariaDB client; false (see error()) on failure.
    bool run(const QByteArray& sql);
    /// Runs SQL as root and gives what it prints: its rows, tab-separated, without headings
    /// (empty on failure, see error()).
    QByteArray query(const QByteArray& sql);

    /// A loopback port nothing listens on at the moment of the call.
    static int freePort();

private:
    bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs,
        QByteArray* output = nullptr);
    QStringList clientArguments() const;
    bool waitUntilReady();

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};
