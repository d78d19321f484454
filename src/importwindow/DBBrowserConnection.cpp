#include "DBBrowserConnection.h"

#include "DBPasswordLogins.h"
#include "MySqlIdentifier.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <errmsg.h>
#include <mysql.h>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Text as the server sent it. QString::fromUtf8 drops a leading byte-order mark, which
/// would make the table "\uFEFFplain" the table "plain".
QString textOf(const char* data, unsigned long length)
{
    if (!data)
        return {};
    const QByteArrayView bytes(data, qsizetype(length));
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

/// A value's text: the server's own, but a BIT value, which comes as raw bytes, is its number.
QString valueOf(const MYSQL_FIELD& field, const char* data, unsigned long length)
{
    if (field.type != MYSQL_TYPE_BIT || !data)
        return textOf(data, length);
    quint64 number = 0;
    for (unsigned long i = 0; i < length; ++i)
        number = number << 8 | quint8(data[i]);
    return QString::number(number);
}

QStringList rowValues(MYSQL_RES* result, MYSQL_ROW row)
{
    const unsigned int columns = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    const unsigned long* lengths = mysql_fetch_lengths(result);
    QStringList values;
    values.reserve(columns);
    for (unsigned int i = 0; i < columns; ++i)
        values.append(valueOf(fields[i], row[i], lengths[i]));
    return values;
}

} // namespace

// --- Breaker -------------------------------------------------------------------------------------

namespace {

/// Ends the link so that the server gets a reset, not the orderly end it would wait for while
/// it still has rows to send into a full window; the server's session then ends at once.
/// The reset goes when the socket's last descriptor is closed.
void abortLink(int socket)
{
    if (socket < 0)
        return;
    const linger reset { 1, 0 };
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(socket, SHUT_RDWR);
}

} // namespace

DBBrowserBreaker::DBBrowserBreaker()
    : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

DBBrowserBreaker::~DBBrowserBreaker()
{
    watch(-1);
    if (m_wake >= 0)
        ::close(m_wake);
}

void DBBrowserBreaker::stop(Task task)
{
    const std::lock_guard lock(m_mutex);
    if (task != Task::None && task == m_task)
        breakOff();
}

void DBBrowserBreaker::stopAll()
{
    const std::lock_guard lock(m_mutex);
    m_stoppedAll = true;
    breakOff();
}

bool DBBrowserBreaker::stoppedAll() const
{
    const std::lock_guard lock(m_mutex);
    return m_stoppedAll;
}

void DBBrowserBreaker::watch(int socket)
{
    const std::lock_guard lock(m_mutex);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = socket;
    if (m_stoppedAll)
        breakOff();
}

void DBBrowserBreaker::setTask(Task task)
{
    const std::lock_guard lock(m_mutex);
    m_task = task;
    eventfd_t pending = 0;
    if (m_wake >= 0)
        ::eventfd_read(m_wake, &pending);
}

void DBBrowserBreaker::breakOff()
{
    // The descriptor is the breaker's own duplicate, so it names the same socket even when
    // the client library has closed its own meanwhile.
    abortLink(m_socket);
    if (m_wake >= 0)
        ::eventfd_write(m_wake, 1);
}

// --- Connection ----------------------------------------------------------------------------------

DBBrowserConnection::DBBrowserConnection(std::shared_ptr<DBBrowserBreaker> breaker, int readTimeoutSeconds)
    : m_breaker(breaker ? std::move(breaker) : std::make_shared<DBBrowserBreaker>())
    , m_readTimeoutSeconds(readTimeoutSeconds)
{ }

DBBrowserConnection::~DBBrowserConnection()
{
    close();
}

QString DBBrowserConnection::open(const DBConnectionSettings& settings)
{
    close();
    m_settings = settings;
    const QString error = makeLink();
    if (!error.isEmpty())
        close();
    return error;
}

QString DBBrowserConnection::makeLink()
{
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        return QStringLiteral("Not enough memory for a connection.");
    if (const QString refusal = DBPasswordLogins::install(m_mysql); !refusal.isEmpty()) {
        dropLink();
        return refusal;
    }

    const unsigned int connectTimeout = ConnectTimeoutSeconds;
    const unsigned int ioTimeout = unsigned(m_readTimeoutSeconds);
    const unsigned int off = 0;
    const my_bool yes = 1;
    const my_bool no = 0;
    const bool set = mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_READ_TIMEOUT, &ioTimeout) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout) == 0
        // A rogue server may ask for a local file in answer to any statement.
        && mysql_optionsv(m_mysql, MYSQL_OPT_LOCAL_INFILE, &off) == 0
        && mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4") == 0
        // TLS whenever the server offers it; a certificate that cannot be checked still
        // gives an encrypted link, which is better than none. Without TLS the link falls
        // back to plain TCP, and the logins look at the link itself, not at this wish.
        && mysql_optionsv(m_mysql, MYSQL_OPT_SSL_ENFORCE, &yes) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &no) == 0
        // The link is made step by step, so that the breaker can stop it while it waits.
        && mysql_optionsv(m_mysql, MYSQL_OPT_NONBLOCK, nullptr) == 0
        // The old scramble is built into the library; it is allowed only once the first
        // login finds the link encrypted.
        && mysql_optionsv(m_mysql, MYSQL_DEFAULT_AUTH, DBPasswordLogins::FirstLogin) == 0
        && mysql_optionsv(m_mysql, MARIADB_OPT_RESTRICTED_AUTH, DBPasswordLogins::PlainLinkLogins) == 0;
    if (!set) {
        dropLink();
        return QStringLiteral("The connection could not be made safe.");
    }

    // The client reads these while the link is made, so they live until it is.
    const QByteArray host = m_settings->host.toUtf8();
    const QByteArray user = m_settings->userName.toUtf8();
    QByteArray password = m_settings->password.toUtf8();
    const QByteArray database = m_settings->databaseName.toUtf8();
    MYSQL* connected = nullptr;
    int waitFor = mysql_real_connect_start(&connected, m_mysql, host.constData(), user.constData(),
        password.constData(), database.constData(), unsigned(m_settings->port), nullptr, 0);
    while (waitFor != 0) {
        const int ready = waitForLink(waitFor);
        if (ready < 0)
            break;
        waitFor = mysql_real_connect_cont(&connected, m_mysql, ready);
    }
    password.fill('\0');
    if (waitFor != 0 || m_breaker->stoppedAll()) {
        dropLink();
        return QStringLiteral("The connection was given up.");
    }
    if (!connected) {
        // The list leaves out only the old scramble, and only while the link is plain.
        const QString error = mysql_errno(m_mysql) == CR_PLUGIN_NOT_ALLOWED
            ? DBPasswordLogins::oldScrambleRefusal()
            : lastError();
        dropLink();
        return error;
    }
    watchSocket();
    return {};
}

int DBBrowserConnection::waitForLink(int waitFor)
{
    pollfd link[2] {};
    link[0].fd = int(mysql_get_socket(m_mysql));
    link[0].events = short((waitFor & MYSQL_WAIT_READ ? POLLIN : 0)
        | (waitFor & MYSQL_WAIT_WRITE ? POLLOUT : 0) | (waitFor & MYSQL_WAIT_EXCEPT ? POLLPRI : 0));
    link[1].fd = m_breaker->wakeDescriptor();
    link[1].events = POLLIN;
    const int timeoutMs = waitFor & MYSQL_WAIT_TIMEOUT ? int(mysql_get_timeout_value_ms(m_mysql)) : -1;
    if (m_breaker->stoppedAll())
        return -1;
    int polled = 0;
    do
        polled = ::poll(link, 2, timeoutMs);
    while (polled < 0 && errno == EINTR);
    if (link[1].revents != 0)
        return -1;
    if (polled <= 0)
        return MYSQL_WAIT_TIMEOUT;
    int ready = 0;
    if (link[0].revents & (POLLIN | POLLHUP | POLLERR))
        ready |= MYSQL_WAIT_READ;
    if (link[0].revents & (POLLOUT | POLLHUP | POLLERR))
        ready |= MYSQL_WAIT_WRITE;
    if (link[0].revents & POLLPRI)
        ready |= MYSQL_WAIT_EXCEPT;
    return ready;
}

void DBBrowserConnection::dropLink()
{
    m_breaker->watch(-1);
    if (m_mysql)
        mysql_close(m_mysql);
    m_mysql = nullptr;
}

void DBBrowserConnection::close()
{
    dropLink();
    if (m_settings)
        m_settings->password.fill(QLatin1Char('\0'));
    m_settings.reset();
}

bool DBBrowserConnection::isOpen() const
{
    return m_settings.has_value();
}

bool DBBrowserConnection::isEncrypted() const
{
    return m_mysql && mysql_get_ssl_cipher(m_mysql);
}

QString DBBrowserConnection::lastError() const
{
    return QString::fromUtf8(mysql_error(m_mysql));
}

void DBBrowserConnection::watchSocket()
{
    const int socket = int(mysql_get_socket(m_mysql));
    m_breaker->watch(socket >= 0 ? ::fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1);
}

bool DBBrowserConnection::linkUp(QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_settings)
        return fail(QStringLiteral("Not connected."));
    if (m_breaker->stoppedAll())
        return fail(QStringLiteral("The connection was given up."));
    if (m_mysql && int(mysql_get_socket(m_mysql)) >= 0) {
        watchSocket();
        return true;
    }
    // A stopped read dropped the link: it is made afresh.
    dropLink();
    const QString why = makeLink();
    return why.isEmpty() || fail(why);
}

std::optional<QList<QStringList>> DBBrowserConnection::smallQuery(const QString& sql, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!linkUp(error))
        return std::nullopt;
    const QByteArray bytes = sql.toUtf8();
    if (mysql_real_query(m_mysql, bytes.constData(), qsizetype(bytes.size())) != 0)
        return fail(lastError());
    MYSQL_RES* result = mysql_store_result(m_mysql);
    if (!result)
        return fail(mysql_errno(m_mysql) ? lastError() : QStringLiteral("The server sent no rows."));
    QList<QStringList> rows;
    while (MYSQL_ROW row = mysql_fetch_row(result))
        rows.append(rowValues(result, row));
    mysql_free_result(result);
    return rows;
}

std::optional<QStringList> DBBrowserConnection::tableNames(QString* error)
{
    const auto rows = smallQuery(QStringLiteral("SHOW TABLES"), error);
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (const QStringList& row : *rows)
        names.append(row.value(0));
    return names;
}

std::optional<QList<DBField>> DBBrowserConnection::fields(const QString& table, QString* error)
{
    const auto rows
        = smallQuery(QStringLiteral("SHOW COLUMNS FROM ") + MySqlIdentifier::quoted(table), error);
    if (!rows)
        return std::nullopt;
    QList<DBField> fields;
    for (const QStringList& row : *rows)
        fields.append(DBField { row.value(0), row.value(1) });
    return fields;
}

std::optional<QStringList> DBBrowserConnection::selectAll(
    const QString& table, const std::function<bool(const QStringList& values)>& row, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!linkUp(error))
        return std::nullopt;
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + MySqlIdentifier::quoted(table)).toUtf8();
    if (mysql_real_query(m_mysql, sql.constData(), qsizetype(sql.size())) != 0)
        return fail(lastError());
    // The rows stream: each is handed on as it arrives, and none is held by the library.
    MYSQL_RES* result = mysql_use_result(m_mysql);
    if (!result) {
        // A SELECT always has a result; without one the link broke.
        return fail(mysql_errno(m_mysql) ? lastError() : QStringLiteral("The server sent no rows."));
    }
    const unsigned int columns = mysql_num_fields(result);
    const MYSQL_FIELD* fieldList = mysql_fetch_fields(result);
    QStringList names;
    names.reserve(columns);
    for (unsigned int i = 0; i < columns; ++i)
        names.append(textOf(fieldList[i].name, fieldList[i].name_length));

    while (MYSQL_ROW values = mysql_fetch_row(result)) {
        if (!row(rowValues(result, values))) {
            // The rest of the rows would have to be read to keep the link: it is dropped
            // instead, and made again for the next statement.
            abortLink(int(mysql_get_socket(m_mysql)));
            mysql_free_result(result);
            dropLink();
            return names;
        }
    }
    // The rows also end when the link breaks or a read times out.
    const bool failed = mysql_errno(m_mysql) != 0;
    const QString why = lastError();
    mysql_free_result(result);
    if (failed) {
        // A link broken off by the breaker goes at once, so the server gets its reset now.
        if (int(mysql_get_socket(m_mysql)) < 0)
            dropLink();
        return fail(why);
    }
    return names;
}
