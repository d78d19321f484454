#pragma once

#include "DBConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// One field of a table, as SHOW COLUMNS gives it.
struct DBField
{
    QString name;
    QString type;
};

/// A connection to a MySQL or MariaDB server through QtSql's MySQL driver. A QtSql connection
/// belongs to the thread that made it: make, use and destroy the object on one thread.
///
/// Only three statements are ever sent, each built from a table name the server listed and
/// quoted by MySqlIdentifier: SHOW TABLES, SHOW COLUMNS FROM and SELECT * FROM.
class DBBrowserConnection
{
public:
    /// Seconds the client waits for a server to accept, and for each read or write.
    static constexpr int kConnectTimeoutSeconds = 10;
    static constexpr int kReadTimeoutSeconds = 30;

    DBBrowserConnection();
    ~DBBrowserConnection();
    DBBrowserConnection(const DBBrowserConnection&) = delete;
    DBBrowserConnection& operator=(const DBBrowserConnection&) = delete;

    /// Connects; an empty text on success, else the client's error text. The password goes
    /// to the client and is not kept.
    QString open(const DBConnectionSettings& settings);
    void close();
    bool isOpen() const;
    /// The name of the QtSql connection (for tests that probe it on the same thread).
    QString connectionName() const { return m_name; }

    /// The tables of the database; nothing when the list cannot be had.
    std::optional<QStringList> tableNames();
    /// The fields of the table; nothing when they cannot be had.
    std::optional<QList<DBField>> fields(const QString& table);

    /// Selects every row of the table and hands each row's values (as text; NULL gives the
    /// empty text) to `row`, in order, until it returns false. Gives the column names, or
    /// nothing when the query fails (then `error` holds why, when given).
    std::optional<QStringList> selectAll(const QString& table,
        const std::function<bool(const QStringList& values)>& row, QString* error = nullptr);

private:
    QString m_name;
};
