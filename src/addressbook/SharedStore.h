#pragma once

#include "addressbook/AddressBook.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>

/// The process' store and its opening on a thread of its own, which it owns: stop() ends the
/// reading between two files and waits for the thread.
class SharedStore
{
public:
    static SharedStore& instance()
    {
        static SharedStore* store = new SharedStore; // lives as long as the process, as its store
        return *store;
    }

    AddressBook& get()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_installed)
                return *m_installed;
            if (m_default)
                return *m_default;
            Q_ASSERT_X(!onGuiThread(), "AddressBook::shared",
                "the GUI thread would wait for the address book to be read; ask whenSharedOpen()");
            if (!m_opening) {
                // No reading under way: this thread reads, and any other that asks meanwhile
                // waits for it.
                m_opening = true;
                lock.unlock();
                const std::atomic<bool> never { false };
                publish(readHere(never));
                lock.lock();
                continue;
            }
            m_openedOrInstalled.wait(lock, [this] { return m_installed || m_default || !m_opening; });
        }
    }

    void install(AddressBook* book)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_installed = book;
        }
        m_openedOrInstalled.notify_all();
        if (book)
            callWaitersLater();
    }

    // GUI thread only, as stop().
    void openInBackground()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_installed || m_default || m_opening)
                return;
            m_opening = true;
        }
        std::unique_ptr<AddressBook> book;
        try {
            book = unread();
            m_opener = std::thread([this, unopened = book.get()] { read(unopened); });
            book.release();
        } catch (const std::system_error& error) {
            // Without a thread of its own the store would keep every window waiting.
            book->setUnavailable(
                QStringLiteral("%1 cannot be read: the system refused a thread to read it on (%2)")
                    .arg(book->folderPath(), QString::fromLocal8Bit(error.code().message().c_str())));
            publish(book.release());
        } catch (...) {
            endOpening();
            throw;
        }
    }

    void stop()
    {
        if (!m_opener.joinable())
            return;
        m_stop = true;
        m_opener.join();
        m_stop = false;
    }

    bool isOpen() const
    {
        const std::lock_guard lock(m_mutex);
        return !m_held && (m_installed || m_default);
    }

    void whenOpen(QObject* context, std::function<void()> then)
    {
        if (isOpen()) {
            then();
            return;
        }
        // The opening's call to the waiters comes queued on this thread, after this one.
        m_waiters.append({ QPointer<QObject>(context), std::move(then) });
        openInBackground();
    }

    void hold(bool held)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = held;
        }
        if (!held)
            callWaitersLater();
    }

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void()> then;
    };

    static bool onGuiThread()
    {
        const QCoreApplication* application = QCoreApplication::instance();
        return application && QThread::currentThread() == application->thread();
    }

    static std::unique_ptr<AddressBook> unread()
    {
        return std::unique_ptr<AddressBook>(
            new AddressBook(AddressBook::Unread(), AddressBook::defaultFolder()));
    }

    AddressBook* readHere(const std::atomic<bool>& stop)
    {
        std::unique_ptr<AddressBook> book;
        try {
            book = unread();
        } catch (...) {
            endOpening();
            throw;
        }
        book->open(stop);
        return book.release();
    }

    // The opening thread.
    void read(AddressBook* book)
    {
        ::pthread_setname_np(::pthread_self(), "BookOpening");
        book->open(m_stop);
        if (m_stop.load()) {
            delete book;
            endOpening();
            return;
        }
        publish(book);
        book->removeLeftovers(m_stop);
    }

    // An opening that published nothing: whoever waits for it reads the folder itself.
    void endOpening()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_opening = false;
        }
        m_openedOrInstalled.notify_all();
    }

    void publish(AddressBook* book)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_default = book;
            m_opening = false;
        }
        m_openedOrInstalled.notify_all();
        callWaitersLater();
    }

    // Runs on the GUI thread, where every waiter was added and its context lives.
    void callWaitersLater()
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [this] { callWaiters(); }, Qt::QueuedConnection);
    }

    void callWaiters()
    {
        if (!isOpen())
            return;
        const QList<Waiter> waiters = std::exchange(m_waiters, {});
        for (const Waiter& waiter : waiters) {
            if (waiter.context)
                waiter.then();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_openedOrInstalled;
    AddressBook* m_installed = nullptr; // guarded by m_mutex
    AddressBook* m_default = nullptr; // guarded by m_mutex
    bool m_opening = false; // guarded by m_mutex
    bool m_held = false; // guarded by m_mutex
    QList<Waiter> m_waiters; // GUI thread only
    std::thread m_opener; // GUI thread only
    std::atomic<bool> m_stop { false };
};
