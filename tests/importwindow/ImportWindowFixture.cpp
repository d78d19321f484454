/*
 * Gives each test its own address book under a temporary data folder and an import window opened
 * on it. Tests then drive the window and use the event loop to wait for the engine's background
 * jobs. TearDown deletes the window first, then any preview windows, and the book last, because
 * the window was given a pointer to that book.
 */
#include "ImportWindowFixture.h"

#include "TestFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

void ImportWindowFixture::SetUp()
{
    book = std::make_unique<AddressBook>(xdg.dataHome() + QStringLiteral("/addressbook"));
    // The window has no parent, so only the guarded pointer tracks it; that pointer becomes null
    // once a test's close has deleted the window.
    window = new ImportWindow(book.get(), nullptr);
}

void ImportWindowFixture::TearDown()
{
    // After a test has closed the window, the guarded pointer is null and deleting it does
    // nothing.
    delete window.data();
    // Preview windows outlive the import window that opened them. Deleting one also deletes
    // the top-level widgets it owns (its menus), so the list is held by guarded pointers.
    QList<QPointer<QWidget>> topLevels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        topLevels.append(widget);
    for (const QPointer<QWidget>& widget : topLevels) {
        if (qobject_cast<PreviewWindow*>(widget.data()))
            delete widget.data();
    }
    book.reset();
}

bool ImportWindowFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ImportWindowFixture::waitForEngine()
{
    // Gives up after waitUntil's default 10000 ms, and returns false if the engine is still busy
    // then.
    return waitUntil([this] { return !window->engine().isBusy(); });
}

void ImportWindowFixture::handOverRows(const QList<QStringList>& rows, const QStringList& header)
{
    QList<QuStringListRef> records;
    for (const QStringList& row : rows) {
        auto record = QuStringListRef::create();
        for (const QString& value : row)
            record->Append(value);
        records.append(record);
    }
    // With an empty header, heading stays default-constructed and the engine is handed it that
    // way.
    QuStringListRef heading;
    if (!header.isEmpty()) {
        heading = QuStringListRef::create();
        for (const QString& value : header)
            heading->Append(value);
    }
    window->engine().AddDataSamplesAndHeader(records, heading);
    // Lets the window react to the handover, so its column pop-ups are filled before the caller
    // maps them.
    QCoreApplication::processEvents();
}

QString ImportWindowFixture::makeFile(const QString& name, const QByteArray& content)
{
    const QString path = xdg.configHome() + QLatin1Char('/') + name;
    // For a name like "in/", a folder is made and cleanPath drops the trailing slash from the
    // returned path.
    if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(path);
        return QDir::cleanPath(path);
    }
    writeTestFile(path, content);
    return path;
}
