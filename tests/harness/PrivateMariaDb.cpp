/*
 * Runs a throwaway MariaDB server for a single test. start() installs the system tables into a
 * data folder inside m_dir, picks a free port and launches the server on loopback. It then polls
 * through the command-line client, over the folder's socket, until a query succeeds. run() and
 * query() use the same client, and every failure leaves a message in m_error. The destructor calls
 * stop(), so the server ends with the object.
 */
#include "PrivateMariaDb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <csignal>

namespace {
const QString InstallDb = QStringLiteral("/usr/bin/mariadb-install-db");
const QString Server = QStringLiteral("/usr/sbin/mariadbd");
const QString Client = QStringLiteral("/usr/bin/mariadb");
constexpr int InstallTimeoutMs = 120000;
constexpr int ReadyTimeoutMs = 60000;
constexpr int StopTimeoutMs = 20000;
} // namespace

PrivateMariaDb::~PrivateMariaDb()
{
    stop();
}

// The probe closes on return, so the port it got is free again for the server to bind; 0 means the
// probe could not listen.
int PrivateMariaDb::freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Standard output and standard error are merged, so a failure message carries the tool's own
// words. Closing the write channel gives a tool that reads stdin to its end the end of file it
// waits for. A timeout kills the process and waits for it, so no child is left behind. The tool
// succeeds only on a normal exit with code 0, and output is filled only then.
bool PrivateMariaDb::runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
    int timeoutMs, QByteArray* output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForStarted(timeoutMs)) {
        m_error = program + QStringLiteral(": ") + tool.errorString();
        return false;
    }
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        m_error = program + QStringLiteral(" did not finish in time");
        return false;
    }
    const QByteArray printed = tool.readAll();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(printed);
        return false;
    }
    if (output)
        *output = printed;
    return true;
}

bool PrivateMariaDb::start(const QStringList& serverOptions)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // Speed over durability: the data lives as long as the test.
    const QStringList fast { QStringLiteral("--innodb-flush-method=nosync"),
        QStringLiteral("--innodb-flush-log-at-trx-commit=0"), QStringLiteral("--skip-name-resolve"),
        // A server removes the temporary tables it finds in its temporary folder as it starts, so
        // servers of tests running side by side must not share /tmp: one would delete the tables
        // another is installing its system tables with.
        QStringLiteral("--tmpdir=") + m_dir.path() };
    // The install gets the same speed options as the server, so both use the test's own temporary
    // folder.
    if (!runTool(InstallDb,
            QStringList { QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                QStringLiteral("--user=root") }
                + fast,
            {}, InstallTimeoutMs))
        return false;

    m_port = freePort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    // Standard output is discarded rather than piped, so an unread pipe can never fill and block
    // the server.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.start(Server,
        QStringList { QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
            QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("sock")),
            QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid")),
            QStringLiteral("--log-error=") + m_dir.filePath(QStringLiteral("error.log")),
            QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(m_port),
            QStringLiteral("--user=root") }
            + fast + serverOptions);
    if (!m_server.waitForStarted(ReadyTimeoutMs)) {
        m_error = Server + QStringLiteral(": ") + m_server.errorString();
        return false;
    }
    // waitForStarted only means the process exists; the server is usable only once a client query
    // succeeds.
    return waitUntilReady();
}

// Polls with SELECT 1 every 100 ms until the deadline. If the process has ended, it reports the
// last 2000 bytes of the error log instead of waiting out the minute. Each failed run() overwrites
// m_error, and the final message replaces it.
bool PrivateMariaDb::waitUntilReady()
{
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_server.state() != QProcess::Running) {
            QFile log(m_dir.filePath(QStringLiteral("error.log")));
            log.open(QIODevice::ReadOnly);
            m_error
                = QStringLiteral("the server ended: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            return false;
        }
        if (run("SELECT 1;"))
            return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("the server was not ready in time");
    return false;
}

// Clients reach root through the Unix socket in m_dir, not the TCP port. --no-defaults keeps
// option files on the machine from changing them.
QStringList PrivateMariaDb::clientArguments() const
{
    return { QStringLiteral("--no-defaults"),
        QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("sock")), QStringLiteral("--user=root"),
        QStringLiteral("--default-character-set=utf8mb4") };
}

bool PrivateMariaDb::run(const QByteArray& sql)
{
    return runTool(Client, clientArguments(), sql, ReadyTimeoutMs);
}

// --batch prints rows tab-separated and --skip-column-names drops the heading; the output stays
// empty when the tool fails.
QByteArray PrivateMariaDb::query(const QByteArray& sql)
{
    QByteArray output;
    runTool(Client,
        clientArguments() + QStringList { QStringLiteral("--batch"), QStringLiteral("--skip-column-names") },
        sql, ReadyTimeoutMs, &output);
    return output;
}

// Returns at once when no server is running, so stop() may be called again, as the destructor
// does.
void PrivateMariaDb::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // A server a test has stopped (SIGSTOP) must run again to end cleanly.
    ::kill(pid_t(m_server.processId()), SIGCONT);
    m_server.terminate(); // SIGTERM to the server's PID: a clean shut-down
    if (!m_server.waitForFinished(StopTimeoutMs)) {
        m_server.kill();
        m_server.waitForFinished(StopTimeoutMs);
    }
}
