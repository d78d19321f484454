#pragma once

#include "DBConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct st_mysql;

/// One field of a table, as SHOW COLUMNS gives it.
struct DBField
{
    QString name;
    QString type;
};

/// Lets another thread stop what a connection waits for on the network: it breaks off the
/// link (the server gets a reset, so its session ends at once), so that a client call blocked
/// on it returns at once with an error, and it wakes a connection that waits for its link to
/// be made. Only a task of the kind named is stopped, so that stopping a table read leaves a
/// hand-over alone.
class DBBrowserBreaker
{
public:
    enum class Task { None, Table, HandOver };

    DBBrowserBreaker();
    ~DBBrowserBreaker();
    DBBrowserBreaker(const DBBrowserBreaker&) = delete;
    DBBrowserBreaker& operator=(const DBBrowserBreaker&) = delete;

    /// Stops the task when it is the one running (on any thread).
    void stop(Task task);
    /// Stops whatever runs, and any link made later at once (on any thread).
    void stopAll();
    bool stoppedAll() const;

    /// The connection's socket while its link is up (a descriptor of the breaker's own), or -1.
    void watch(int socket);
    /// The task the connection runs now; a stop meant for the task before no longer counts.
    void setTask(Task task);
    /// Readable once the running task is to stop: a connection polls it while its link is
    /// being made.
    int wakeDescriptor() const { return m_wake; }

private:
    void breakOff();

    mutable std::mutex m_mutex;
    int m_socket = -1;
    int m_wake = -1;
    Task m_task = Task::None;
    bool m_stoppedAll = false;
};

/// A connection to a MySQL or MariaDB server through the MariaDB client library. Make, use
/// and destroy it on one thread; only its breaker is for others.
///
/// Only three statements are ever sent, each built from a table name the server listed and
/// quoted by MySqlIdentifier: SHOW TABLES, SHOW COLUMNS FROM and SELECT * FROM. Names and
/// values come as the server sends them: its text for each value, decoded from UTF-8 with
/// every character kept (a leading U+FEFF too), a BIT value as its number.
///
/// The link is encrypted whenever the server offers TLS (its certificate is not checked, as
/// nothing to check it against is configured). Nothing that gives the password away goes
/// out over a link that is not encrypted (see DBPasswordLogins); no local file is ever sent.
/// The settings are kept while the connection is open, to make the link again after a
/// stopped read; making a link waits for the breaker too.
class DBBrowserConnection
{
public:
    /// Seconds the client waits for a server to accept, and for each read or write.
    static constexpr int ConnectTimeoutSeconds = 10;
    static constexpr int ReadTimeoutSeconds = 30;

    explicit DBBrowserConnection(
        std::shared_ptr<DBBrowserBreaker> breaker = nullptr, int readTimeoutSeconds = ReadTimeoutSeconds);
    ~DBBrowserConnection();
    DBBrowserConnection(const DBBrowserConnection&) = delete;
    DBBrowserConnection& operator=(const DBBrowserConnection&) = delete;

    /// Connects; an empty text on success, else the client's error text.
    QString open(const DBConnectionSettings& settings);
    void close();
    bool isOpen() const;
    /// Whether the link is encrypted.
    bool isEncrypted() const;

    /// The tables of the database; nothing when the list cannot be had (then `error` holds
    /// why, when given).
    std::optional<QStringList> tableNames(QString* error = nullptr);
    /// The fields of the table; nothing when they cannot be had (then `error` holds why,
    /// when given).
    std::optional<QList<DBField>> fields(const QString& table, QString* error = nullptr);

    /// Selects every row of the table and hands each row's values (as text; NULL gives the
    /// empty text) to `row`, in order, as they arrive, until it returns false. Gives the
    /// column names, or nothing when the rows cannot all be read (then `error` holds why,
    /// when given). A read stopped by `row` or by the breaker drops the link, which is made
    /// again for the next statement.
    std::optional<QStringList> selectAll(const QString& table,
        const std::function<bool(const QStringList& values)>& row, QString* error = nullptr);

private:
    /// Makes the link with the settings kept; an empty text on success, else why not.
    QString makeLink();
    /// Waits until the client may go on with making the link (its MYSQL_WAIT_ flags), or
    /// the breaker stops it (-1).
    int waitForLink(int waitFor);
    void dropLink();
    /// Makes the link again when a stopped read dropped it; false when that fails.
    bool linkUp(QString* error);
    void watchSocket();
    /// Runs a statement whose few rows are read at once; nothing when it fails.
    std::optional<QList<QStringList>> smallQuery(const QString& sql, QString* error);
    QString lastError() const;

    std::shared_ptr<DBBrowserBreaker> m_breaker;
    int m_readTimeoutSeconds;
    std::optional<DBConnectionSettings> m_settings;
    st_mysql* m_mysql = nullptr;
};
