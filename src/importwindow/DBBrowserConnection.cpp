#include "DBBrowserConnection.h"

#include "DBPasswordLogins.h"
#include "MySqlIdentifier.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <mysql.h>

#include <fcntl.h>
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

DBBrowserBreaker::~DBBrowserBreaker()
{
    watch(-1);
}

void DBBrowserBreaker::stop(Task task)
{
    const std::lock_guard lock(m_mutex);
    if (task != Task::None && task == m_task)
        shutDown();
}

void DBBrowserBreaker::stopAll()
{
    const std::lock_guard lock(m_mutex);
    m_stoppedAll = true;
    shutDown();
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
        shutDown();
}

void DBBrowserBreaker::setTask(Task task)
{
    const std::lock_guard lock(m_mutex);
    m_task = task;
}

void DBBrowserBreaker::shutDown()
{
    // The descriptor is the breaker's own duplicate, so it names the same socket even when
    // the client library has closed its own meanwhile.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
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
    m_mysql = mysql_init(nullptr);
    if (!m_mysql)
        return QStringLiteral("Not enough memory for a connection.");

    const unsigned int connectTimeout = kConnectTimeoutSeconds;
    const unsigned int ioTimeout = unsigned(m_readTimeoutSeconds);
    const unsigned int off = 0;
    const my_bool yes = 1;
    const my_bool no = 0;
    bool set = mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_READ_TIMEOUT, &ioTimeout) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout) == 0
        // A rogue server may ask for a local file in answer to any statement.
        && mysql_optionsv(m_mysql, MYSQL_OPT_LOCAL_INFILE, &off) == 0
        && mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4") == 0
        // TLS whenever the server offers it; a certificate that cannot be checked still
        // gives an encrypted link, which is better than none.
        && mysql_optionsv(m_mysql, MYSQL_OPT_SSL_ENFORCE, &yes) == 0
        && mysql_optionsv(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &no) == 0
        // Lets a link dropped to stop a read be made again (mariadb_reconnect).
        && mysql_optionsv(m_mysql, MYSQL_OPT_RECONNECT, &yes) == 0;
    if (set && !DBPasswordLogins::install(m_mysql))
        set = mysql_optionsv(m_mysql, MARIADB_OPT_RESTRICTED_AUTH, DBPasswordLogins::kOthers) == 0;
    if (!set) {
        close();
        return QStringLiteral("The connection could not be made safe.");
    }

    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.userName.toUtf8();
    QByteArray password = settings.password.toUtf8();
    const QByteArray database = settings.databaseName.toUtf8();
    const bool connected = mysql_real_connect(m_mysql, host.constData(), user.constData(),
        password.constData(), database.constData(), unsigned(settings.port), nullptr, 0);
    password.fill('\0');
    if (!connected) {
        const QString error = lastError();
        close();
        return error;
    }
    if (m_breaker->stoppedAll()) {
        close();
        return QStringLiteral("The connection was given up.");
    }
    watchSocket();
    return {};
}

void DBBrowserConnection::close()
{
    if (!m_mysql)
        return;
    m_breaker->watch(-1);
    mysql_close(m_mysql);
    m_mysql = nullptr;
}

bool DBBrowserConnection::isOpen() const
{
    return m_mysql != nullptr;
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
    if (!m_mysql)
        return fail(QStringLiteral("Not connected."));
    if (m_breaker->stoppedAll())
        return fail(QStringLiteral("The connection was given up."));
    if (int(mysql_get_socket(m_mysql)) < 0 && mariadb_reconnect(m_mysql) != 0)
        return fail(lastError());
    watchSocket();
    return true;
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
            ::shutdown(int(mysql_get_socket(m_mysql)), SHUT_RDWR);
            mysql_free_result(result);
            return names;
        }
    }
    // The rows also end when the link breaks or a read times out.
    const bool failed = mysql_errno(m_mysql) != 0;
    const QString why = lastError();
    mysql_free_result(result);
    if (failed)
        return fail(why);
    return names;
}
