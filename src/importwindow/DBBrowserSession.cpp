#include "DBBrowserSession.h"

#include "DBBrowserConnection.h"
#include "DBBrowserText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <utility>

/// Each kind of request counts up; a task whose number is no longer the latest stops at its
/// next row. Written on the GUI thread, read by the worker.
struct DBBrowserSession::Generations
{
    std::atomic<int> connection { 0 };
    std::atomic<int> table { 0 };
    std::atomic<int> handOver { 0 };
};

namespace {

std::atomic<int> g_runningWorkers { 0 };

// A worker still in the client when its session went is left to end by itself; its link was
// broken off (or the making of it given up), so it ends at once. At the application's end the
// workers get a moment to close their connections; one that still has not ended is not waited
// for, and ends with the process.
constexpr int OrphansDeadlineMs = 500;
QMutex g_orphansMutex;
QList<QPointer<QThread>> g_orphans;

void waitForOrphans()
{
    QList<QPointer<QThread>> orphans;
    {
        QMutexLocker lock(&g_orphansMutex);
        orphans.swap(g_orphans);
    }
    const QDeadlineTimer deadline(OrphansDeadlineMs);
    for (const QPointer<QThread>& thread : orphans) {
        if (thread && thread->wait(deadline))
            delete thread.data();
    }
}

void adoptOrphan(QThread* thread)
{
    static const bool registered = [] {
        qAddPostRoutine(waitForOrphans);
        return true;
    }();
    Q_UNUSED(registered);
    QMutexLocker lock(&g_orphansMutex);
    g_orphans.append(thread);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

/// The values list's rows of one table, collected as they are read and sent in batches. The
/// first batch goes as soon as it fills the list many times over; each later one is at least
/// as large as all sent before it, because the list is laid out anew for every batch: all
/// the layouts together then cost about two of the whole list. On a slow link the rows that
/// came go at least every half second.
class RowBatches
{
public:
    RowBatches() { m_sinceSent.start(); }

    /// Adds the row; true when the rows collected should go now.
    bool add(const QString& rowText)
    {
        m_batch.append(rowText);
        return m_batch.size() >= std::max(FirstBatchRows, m_sent) || m_sinceSent.hasExpired(LongestWaitMs);
    }
    /// The rows collected since the last call.
    QStringList take()
    {
        m_sent += m_batch.size();
        m_sinceSent.restart();
        return std::exchange(m_batch, {});
    }
    bool isEmpty() const { return m_batch.isEmpty(); }

private:
    static constexpr qsizetype FirstBatchRows = 1000;
    static constexpr qint64 LongestWaitMs = 500;

    QStringList m_batch;
    qsizetype m_sent = 0;
    QElapsedTimer m_sinceSent;
};

} // namespace

/// Runs the requests on the worker thread, one after the other, on one connection.
class DBBrowserSession::Worker : public QObject
{
    Q_OBJECT

public:
    Worker(std::shared_ptr<Generations> generations, std::shared_ptr<DBBrowserBreaker> breaker)
        : m_generations(std::move(generations))
        , m_breaker(std::move(breaker))
    { }

    void openConnection(int generation, const DBConnectionSettings& settings)
    {
        if (generation != m_generations->connection)
            return;
        m_connection = std::make_unique<DBBrowserConnection>(m_breaker);
        const QString error = m_connection->open(settings);
        if (!error.isEmpty()) {
            m_connection.reset();
            emit connectFailed(generation, error);
            return;
        }
        emit connected(generation);
        DBListing tables;
        // Without a database named there is no list to give, and nothing went wrong.
        const std::optional<QStringList> names
            = settings.databaseName.isEmpty() ? std::nullopt : m_connection->tableNames(&tables.error);
        if (names) {
            tables.ok = true;
            tables.items = *names;
        }
        emit tablesListed(generation, tables);
    }

    void readTable(int generation, const QString& table)
    {
        if (generation != m_generations->table)
            return;
        const Task task(*m_breaker, DBBrowserBreaker::Task::Table);
        DBListing fieldRows;
        if (!m_connection)
            fieldRows.error = QStringLiteral("Not connected.");
        else if (const auto fields = m_connection->fields(table, &fieldRows.error)) {
            fieldRows.ok = true;
            for (const DBField& field : *fields)
                fieldRows.items.append(DBBrowserText::fieldText(field.name, field.type));
        }
        emit fieldsRead(generation, fieldRows);
        if (!fieldRows.ok)
            return;

        DBListing result;
        RowBatches batches;
        bool canceled = false;
        const auto columns = m_connection->selectAll(
            table,
            [&](const QStringList& values) {
                if (m_generations->table != generation) {
                    canceled = true;
                    return false;
                }
                if (batches.add(DBBrowserText::rowText(values)))
                    emit rowsArrived(generation, batches.take());
                return true;
            },
            &result.error);
        if (canceled)
            return;
        if (!batches.isEmpty())
            emit rowsArrived(generation, batches.take());
        result.ok = columns.has_value();
        emit rowsRead(generation, result);
    }

    void readForHandOver(int generation, const QString& table)
    {
        if (generation != m_generations->handOver)
            return;
        const Task task(*m_breaker, DBBrowserBreaker::Task::HandOver);
        DBHandOver rows;
        rows.table = table;
        if (!m_connection) {
            rows.error = QStringLiteral("Not connected.");
            emit handOverRead(generation, rows);
            return;
        }
        bool canceled = false;
        const auto columns = m_connection->selectAll(
            table,
            [&](const QStringList& values) {
                if (m_generations->handOver != generation) {
                    canceled = true;
                    return false;
                }
                auto record = QuStringListRef::create();
                record->AppendAll(values);
                rows.records.append(record);
                return true;
            },
            &rows.error);
        if (canceled)
            return;
        rows.ok = columns.has_value();
        // The headings name the columns of the first row, so a table without rows has none.
        if (rows.ok && !rows.records.isEmpty()) {
            rows.header = QuStringListRef::create();
            rows.header->AppendAll(*columns);
        }
        emit handOverRead(generation, rows);
    }

    void closeConnection() { m_connection.reset(); }

signals:
    void connected(int generation);
    void connectFailed(int generation, const QString& error);
    void tablesListed(int generation, const DBListing& tables);
    void fieldsRead(int generation, const DBListing& fieldRows);
    void rowsArrived(int generation, const QStringList& rowTexts);
    void rowsRead(int generation, const DBListing& result);
    void handOverRead(int generation, const DBHandOver& rows);

private:
    /// Names the task that runs, for the breaker, while it runs.
    class Task
    {
    public:
        Task(DBBrowserBreaker& breaker, DBBrowserBreaker::Task task)
            : m_breaker(breaker)
        {
            m_breaker.setTask(task);
        }
        ~Task() { m_breaker.setTask(DBBrowserBreaker::Task::None); }
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;

    private:
        DBBrowserBreaker& m_breaker;
    };

    std::shared_ptr<Generations> m_generations;
    std::shared_ptr<DBBrowserBreaker> m_breaker;
    std::unique_ptr<DBBrowserConnection> m_connection;
};

DBBrowserSession::DBBrowserSession(QObject* parent)
    : QObject(parent)
    , m_generations(std::make_shared<Generations>())
    , m_breaker(std::make_shared<DBBrowserBreaker>())
{
    qRegisterMetaType<DBListing>();
    qRegisterMetaType<DBHandOver>();

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("DBBrowserSession"));
    m_worker = new Worker(m_generations, m_breaker);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(
        m_thread, &QThread::started, m_thread, [] { ++g_runningWorkers; }, Qt::DirectConnection);
    connect(
        m_thread, &QThread::finished, m_thread, [] { --g_runningWorkers; }, Qt::DirectConnection);

    // Answers count only while they answer the latest request of their kind.
    const auto connection = [this](int generation) { return generation == m_generations->connection; };
    connect(m_worker, &Worker::connected, this, [this, connection](int generation) {
        if (connection(generation))
            emit connected();
    });
    connect(m_worker, &Worker::connectFailed, this, [this, connection](int generation, const QString& error) {
        if (connection(generation))
            emit connectFailed(error);
    });
    connect(
        m_worker, &Worker::tablesListed, this, [this, connection](int generation, const DBListing& tables) {
            if (connection(generation))
                emit tablesListed(tables);
        });
    connect(m_worker, &Worker::fieldsRead, this, [this](int generation, const DBListing& fieldRows) {
        if (generation == m_generations->table)
            emit fieldsRead(fieldRows);
    });
    connect(m_worker, &Worker::rowsArrived, this, [this](int generation, const QStringList& rowTexts) {
        if (generation == m_generations->table)
            emit rowsArrived(rowTexts);
    });
    connect(m_worker, &Worker::rowsRead, this, [this](int generation, const DBListing& result) {
        if (generation == m_generations->table)
            emit rowsRead(result);
    });
    connect(m_worker, &Worker::handOverRead, this, [this](int generation, const DBHandOver& rows) {
        if (generation == m_generations->handOver)
            emit handOverRead(rows);
    });
    m_thread->start();
}

DBBrowserSession::~DBBrowserSession()
{
    disconnectFromServer();
    m_thread->quit();
    // Usually the worker is idle or stops at its next row; a client call that blocks on the
    // network is not waited for.
    if (m_thread->wait(QDeadlineTimer(100))) {
        delete m_thread;
        return;
    }
    adoptOrphan(m_thread);
}

void DBBrowserSession::connectToServer(const DBConnectionSettings& settings)
{
    supersedeAll();
    const int generation = m_generations->connection;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, settings] { worker->openConnection(generation, settings); },
        Qt::QueuedConnection);
}

void DBBrowserSession::readTable(const QString& table)
{
    const int generation = ++m_generations->table;
    // The read it supersedes stops before this one can start.
    m_breaker->stop(DBBrowserBreaker::Task::Table);
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, table] { worker->readTable(generation, table); },
        Qt::QueuedConnection);
}

void DBBrowserSession::cancelTableRead()
{
    ++m_generations->table;
    m_breaker->stop(DBBrowserBreaker::Task::Table);
}

void DBBrowserSession::readForHandOver(const QString& table)
{
    const int generation = ++m_generations->handOver;
    m_breaker->stop(DBBrowserBreaker::Task::HandOver);
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, table] { worker->readForHandOver(generation, table); },
        Qt::QueuedConnection);
}

void DBBrowserSession::supersedeAll()
{
    ++m_generations->connection;
    ++m_generations->table;
    ++m_generations->handOver;
}

void DBBrowserSession::disconnectFromServer()
{
    supersedeAll();
    m_breaker->stopAll();
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->closeConnection(); }, Qt::QueuedConnection);
}

int DBBrowserSession::runningWorkers()
{
    return g_runningWorkers;
}

#include "DBBrowserSession.moc"
