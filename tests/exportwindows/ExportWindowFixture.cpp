/*
 * Gives each export window test its own address book under temporary XDG folders and makes it the
 * shared book the windows read. Contacts and groups go in through that book. Each opened window's
 * exportEnded result is caught into `result`, which startExport clears before clicking Export;
 * waitForResult or exportTo then waits up to a minute for it. TearDown deletes the windows that
 * are still open before it unsets the shared book. readCsvWithPython lets a reader outside this
 * code parse an exported file.
 */
#include "ExportWindowFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QTest>

void ExportWindowFixture::SetUp()
{
    ASSERT_TRUE(files.isValid());
    book = std::make_unique<AddressBook>(xdg.dataHome() + QStringLiteral("/contaflux/addressbook"));
    AddressBook::setShared(book.get());
}

void ExportWindowFixture::TearDown()
{
    // QPointer turns null for a window that has already closed and been deleted, so only live
    // windows are deleted; deleting null does nothing.
    for (const QPointer<ExportWindow>& window : windows)
        delete window.data();
    // Runs pending deleteLater requests now, while the shared book is still set, so no scheduled
    // object is destroyed after the book is unset below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AddressBook::setShared(nullptr);
}

QString ExportWindowFixture::addContact(const QString& first, const QString& last, const QString& email)
{
    Contact contact;
    contact.firstName = first;
    contact.lastName = last;
    // An empty address leaves emails empty instead of adding a blank Work entry.
    if (!email.isEmpty())
        contact.emails = { { QStringLiteral("Work"), email } };
    return book->addContact(contact);
}

void ExportWindowFixture::addNumberedContacts(int count)
{
    for (int i = 0; i < count; ++i)
        addContact(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i));
}

QString ExportWindowFixture::addGroup(const QString& name, const QStringList& memberUids)
{
    const QString uid = book->addGroup(name);
    for (const QString& member : memberUids)
        book->addMember(uid, member);
    return uid;
}

ExportWindow* ExportWindowFixture::open(ExportTarget::Id target)
{
    auto* window = new ExportWindow(target);
    windows.append(window);
    QObject::connect(
        window, &ExportWindow::exportEnded, window, [this](const ExportResult& r) { result = r; });
    return window;
}

void ExportWindowFixture::startExport(ExportWindow* window, const QString& fileName)
{
    // Cleared first so that waitForResult sees only this export's result, not one left from an
    // earlier export.
    result.reset();
    ui.setNextFileName(fileName);
    window->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
}

bool ExportWindowFixture::waitForResult()
{
    // Spins the event loop until a result arrives or 60 s pass; it returns false on timeout.
    return QTest::qWaitFor([this] { return result.has_value(); }, 60000);
}

std::optional<ExportResult> ExportWindowFixture::exportTo(ExportWindow* window, const QString& fileName)
{
    startExport(window, fileName);
    // If the click started no export, no exportEnded will come, so it returns at once instead of
    // waiting out the minute.
    if (!window->isExporting())
        return std::nullopt;
    waitForResult();
    return result;
}

QList<QStringList> readCsvWithPython(const QString& path, const QString& codec)
{
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";
    QProcess python;
    // Debian's interpreter; the python3 first on PATH may be another.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path, codec });
    // A failed start also lands here, because waitForFinished then returns false.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return { { QString::fromUtf8(python.readAllStandardError()) } };
    QList<QStringList> rows;
    // Output that is not a JSON array gives an empty document array and so no rows.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields.append(field.toString());
        rows.append(fields);
    }
    return rows;
}
