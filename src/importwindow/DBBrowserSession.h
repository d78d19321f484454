#pragma once

#include "DBConnectionSettings.h"
#include "base/QuStringList.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class DBBrowserBreaker;
class QThread;

/// A list read from the server, or the failure to read it.
struct DBListing
{
    bool ok = false;
    QStringList items;
    QString error;
};

/// A table's rows read for the import engine: one record per row (every value appended, so
/// a row with a field starts selected) and the column names, or none for a table without
/// rows.
struct DBHandOver
{
    bool ok = false;
    QString table;
    QString error;
    QList<QuStringListRef> records;
    QuStringListRef header;
};

Q_DECLARE_METATYPE(DBListing)
Q_DECLARE_METATYPE(DBHandOver)

/// The database browser's connection, run on a worker thread of its own so that a slow or
/// unreachable server never stops the window. Requests return at once; the answers come back
/// as signals on the GUI thread. A newer request of a kind supersedes the running one (choosing
/// another table stops reading the last), and disconnecting cancels everything.
///
/// A read that is superseded or cancelled stops within moments, also while the client waits
/// for a server that has gone silent: the session breaks off its link. Destroying the session
/// cancels what runs and never waits for a client call that blocks; the worker closes its
/// connection and ends by itself, and the program does not wait for it at its end.
class DBBrowserSession : public QObject
{
    Q_OBJECT

public:
    explicit DBBrowserSession(QObject* parent = nullptr);
    ~DBBrowserSession() override;

    /// Connects and lists the tables: connected() then tablesListed(), or connectFailed().
    void connectToServer(const DBConnectionSettings& settings);
    /// Reads the table's fields (fieldsRead()) and, when they came, its rows as the values
    /// list shows them: in batches as they arrive (rowsArrived()), then the end of the read
    /// (rowsRead(), whose listing holds no rows).
    void readTable(const QString& table);
    /// Stops reading a table; no answer comes for it.
    void cancelTableRead();
    /// Reads the table's rows afresh as records for the import engine (handOverRead()).
    void readForHandOver(const QString& table);
    /// Cancels every request and closes the connection; no answer comes for them.
    void disconnectFromServer();

    /// Worker threads still running, also those of sessions already destroyed.
    static int runningWorkers();

signals:
    void connected();
    void connectFailed(const QString& error);
    void tablesListed(const DBListing& tables);
    void fieldsRead(const DBListing& fieldRows);
    void rowsArrived(const QStringList& rowTexts);
    void rowsRead(const DBListing& result);
    void handOverRead(const DBHandOver& rows);

private:
    struct Generations;
    class Worker;

    /// Makes every answer still to come of no account.
    void supersedeAll();

    std::shared_ptr<Generations> m_generations;
    std::shared_ptr<DBBrowserBreaker> m_breaker;
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr; // lives on m_thread
};
