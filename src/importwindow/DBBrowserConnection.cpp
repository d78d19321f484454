#include "DBBrowserConnection.h"

#include "MySqlIdentifier.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <mysql.h>

#include <atomic>

namespace {

QString errorText(const QSqlError& error)
{
    const QString server = error.databaseText();
    return server.isEmpty() ? error.text() : server;
}

/// The client library answers a server's request for a local file ("LOAD DATA LOCAL") by
/// default, and a rogue server may ask in reply to any statement. Qt 6.4's driver offers
/// no option for it, so it is switched off on the client handle itself.
bool refuseLocalFiles(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "st_mysql*") != 0)
        return false;
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
    unsigned int off = 0;
    return mysql && mysql_optionsv(mysql, MYSQL_OPT_LOCAL_INFILE, &off) == 0;
}

} // namespace

DBBrowserConnection::DBBrowserConnection()
{
    static std::atomic<int> serial { 0 };
    m_name = QStringLiteral("contaflux-db-browser-%1").arg(++serial);
}

DBBrowserConnection::~DBBrowserConnection()
{
    close();
}

QString DBBrowserConnection::open(const DBConnectionSettings& settings)
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    if (!db.isValid())
        return errorText(db.lastError());
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.databaseName);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=%2")
                             .arg(kConnectTimeoutSeconds)
                             .arg(kReadTimeoutSeconds));
    // This overload hands the password to the driver without keeping it in the connection.
    if (!db.open(settings.userName, settings.password))
        return errorText(db.lastError());
    if (!refuseLocalFiles(db)) {
        db.close();
        return QStringLiteral("The connection could not be made safe against requests for local files.");
    }
    return {};
}

void DBBrowserConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool DBBrowserConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

std::optional<QStringList> DBBrowserConnection::tableNames()
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SHOW TABLES")))
        return std::nullopt;
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

std::optional<QList<DBField>> DBBrowserConnection::fields(const QString& table)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SHOW COLUMNS FROM ") + MySqlIdentifier::quoted(table)))
        return std::nullopt;
    QList<DBField> fields;
    while (query.next())
        fields.append(DBField { query.value(0).toString(), query.value(1).toString() });
    return fields;
}

std::optional<QStringList> DBBrowserConnection::selectAll(
    const QString& table, const std::function<bool(const QStringList& values)>& row, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("Not connected.");
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    // Rows stream from the server instead of being held twice, once by the client library.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + MySqlIdentifier::quoted(table))) {
        if (error)
            *error = errorText(query.lastError());
        return std::nullopt;
    }
    const QSqlRecord record = query.record();
    const int columns = record.count();
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(record.fieldName(i));

    QStringList values;
    while (query.next()) {
        values.clear();
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values.append(query.value(i).toString());
        if (!row(values))
            return names;
    }
    // next() also ends when the connection breaks off or a read times out.
    if (query.lastError().isValid()) {
        if (error)
            *error = errorText(query.lastError());
        return std::nullopt;
    }
    return names;
}
