/*
 * Runs whole exports through ExportWindow on a fixture that records the file dialogs and message
 * boxes it would show (ui.dialogs, ui.messages) and lets tests pick the next file name or answer.
 * Each written file is read back with outside readers, so the checks see the format the way other
 * programs do. Long exports use thousands of contacts, and a WorkerHold on the relay's reported
 * signal pauses the worker mid-export. A cancel, close or quit then lands while it runs, and its
 * outcome is checked through the fixture's result, the file's readable rows and the single message
 * shown.
 */
#include "ExcelTestSupport.h"
#include "ExportWindowFixture.h"
#include "WorkerHold.h"
#include "base/FileTypes.h"
#include "export/QuABExporter.h"
#include "export/excel/QuABExcelExporter.h"
#include "exportwindows/ExportProgressRelay.h"
#include "exportwindows/ExportProgressWindow.h"
#include "widgets/OrderlyQuit.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Id = ExportTarget::Id;

// Adds reading the written files back and finding the running export's progress window to the
// shared fixture.
class ExportWindowExport : public ExportWindowFixture
{
protected:
    /// Data rows in the file as its outside reader sees them; -1 when it can't read it.
    int dataRowsRead(Id target, const QString& file)
    {
        // For worksheets the heading is one row, so the data count is the reader's row count minus
        // one; any reader error gives -1.
        if (target == Id::Excel) {
            const XlrdSheet sheet = readWithXlrd(file, {});
            return sheet.error.isEmpty() ? sheet.rowCount - 1 : -1;
        }
        // An empty CSV counts as unreadable, and so does one whose heading splits into fewer than
        // two fields. Otherwise the count is the number of rows minus the heading.
        const QList<QStringList> rows = readCsvWithPython(file, codecOf(target));
        return rows.isEmpty() || rows.first().size() < 2 ? -1 : int(rows.size()) - 1;
    }
    // Plaxo files are read as UTF-8 and every other target as cp1252; the letter tests below rely
    // on this split.
    static QString codecOf(Id target) { return target == Id::Plaxo ? "utf-8" : "cp1252"; }

    /// Waits until the running export's progress window is on screen.
    ExportProgressWindow* progressWindow(ExportWindow* window)
    {
        // A missing window is reported by the caller's checks on the returned pointer.
        static_cast<void>(
            QTest::qWaitFor([window] { return !window->progress() || window->progress()->window(); }, 30000));
        // Null when the export has already ended and dropped its relay, or when no window appeared
        // within 30 seconds.
        return window->progress() ? window->progress()->window() : nullptr;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& message : ui.messages)
            texts.append(message.text);
        return texts;
    }
};

} // namespace

TEST_F(ExportWindowExport, EachWindowProposesItsDatedNameAndWritesAFileItsReaderOpens)
{
    addContact("Ada", "Lovelace", "ada@example.org");
    addContact("Alan", "Turing");
    const QString worksheets = FileTypes::byName("application/msexcel")->nameFilter();
    const struct
    {
        Id target;
        QString proposed; // %1: today
        QString filter;
    } cases[] = {
        { Id::WebDe, "WEB-DE.csv", QString() },
        { Id::Plaxo, "Plaxo.csv", QString() },
        { Id::Csv, "Generic-CSV-Export %1.xls", worksheets },
        { Id::Gmx, "GMX %1.csv", QString() },
        { Id::Excel, "AB-Export %1.xls", worksheets },
        { Id::Yahoo, "Yahoo-Mail %1.csv", QString() },
    };
    for (const auto& c : cases) {
        // Dated names use ISO order, so "GMX %1.csv" becomes "GMX yyyy-MM-dd.csv" filled with
        // today's date; names without %1 are used as they stand.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString proposed = c.proposed.contains("%1") ? c.proposed.arg(today) : c.proposed;
        SCOPED_TRACE(proposed.toStdString());
        // Cleared per case so that exactly one save dialog can be expected from each export.
        ui.dialogs.clear();
        QPointer<ExportWindow> window = open(c.target);
        const QString file = path(proposed);
        // exportTo comes back empty when the export never ran, which the ASSERT turns into a
        // failure before result fields are read.
        const std::optional<ExportResult> exported = exportTo(window, file);
        ASSERT_TRUE(exported);
        EXPECT_EQ(exported->status(), ExportResult::Status::Completed)
            << exported->errorString().toStdString();
        ASSERT_EQ(ui.dialogs.size(), 1);
        EXPECT_EQ(ui.dialogs[0].kind, "save");
        EXPECT_EQ(QFileInfo(ui.dialogs[0].path).fileName(), proposed);
        // Targets that write worksheets pass the Excel name filter to the save dialog; the
        // CSV-only targets pass an empty filter.
        EXPECT_EQ(ui.dialogs[0].filter, c.filter);

        // Two contacts were added, so two data rows are expected after the heading in every
        // format.
        EXPECT_EQ(dataRowsRead(c.target, file), 2);
        if (c.target == Id::Excel) {
            // The worksheet heading row must equal the Excel exporter's field names exactly.
            EXPECT_EQ(readWithXlrd(file, { 0 }).rows.value(0), QuABExcelExporter().fieldNames);
        } else {
            const QList<QStringList> rows = readCsvWithPython(file, codecOf(c.target));
            EXPECT_EQ(rows.value(0), ExportTarget::get(c.target).makeExporter("EN")->columnNames());
            // Some targets put the first name in its own cell and others the full name, so either
            // form counts.
            EXPECT_TRUE(rows.value(1).contains("Ada") || rows.value(1).contains("Ada Lovelace"));
        }
        // A completed export schedules its window for deletion; flushing deferred deletes makes
        // the null check meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "a completed export closes its window";
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST_F(ExportWindowExport, AGroupExportsItsOwnMembersAndAnEmptyGroupTheHeadingOnly)
{
    const QString ada = addContact("Ada", "Lovelace");
    const QString alan = addContact("Alan", "Turing");
    addGroup("Team", { ada });
    // Two groups share the name "Team", so the popup is set by the group id that addGroup
    // returned; only Alan, a member of the second group, may be written.
    const QString secondTeam = addGroup("Team", { alan });
    const QString nobody = addGroup("Nobody", {});
    const struct
    {
        QString group;
        QStringList firstNames;
    } cases[] = { { secondTeam, { "Alan" } }, { nobody, {} } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        ExportWindow* window = open(Id::Csv);
        window->findChild<QRadioButton*>("ExportGroup")->click();
        auto* popup = window->findChild<QComboBox*>("GroupPopUp");
        popup->setCurrentIndex(popup->findData(c.group));
        const QString file = path(c.group + ".csv");
        ASSERT_TRUE(exportTo(window, file));
        const QList<QStringList> rows = readCsvWithPython(file, "cp1252");
        // One heading row plus one row per member; the empty group yields the heading alone.
        ASSERT_EQ(rows.size(), 1 + c.firstNames.size());
        // The column is found by its heading rather than a fixed position, so this works whatever
        // the column order of the target.
        const int firstNameColumn = int(rows[0].indexOf("First Name"));
        ASSERT_GE(firstNameColumn, 0) << rows[0].join(',').toStdString();
        for (int i = 0; i < c.firstNames.size(); ++i)
            EXPECT_EQ(rows[i + 1].value(firstNameColumn), c.firstNames[i]);
    }
}

TEST_F(ExportWindowExport, GermanPickedInTheGmxWindowWritesGermanHeadings)
{
    addContact("Ada", "Lovelace");
    ExportWindow* window = open(Id::Gmx);
    // Index 1 of the locale popup must give the same headings as the exporter made for "DE".
    window->findChild<QComboBox*>("LocaleSettings")->setCurrentIndex(1);
    const QString file = path("gmx.csv");
    ASSERT_TRUE(exportTo(window, file));
    EXPECT_EQ(readCsvWithPython(file, "cp1252").value(0),
        ExportTarget::get(Id::Gmx).makeExporter("DE")->columnNames());
}

TEST_F(ExportWindowExport, CancelledDialogClosesTheWindowWithoutAFile)
{
    QPointer<ExportWindow> window = open(Id::Excel);
    // An empty file name stands for a save dialog the user cancelled.
    ui.setNextFileName(QString());
    window->findChild<QPushButton*>("PushButton1")->click();
    // Either the window is already gone or it is not exporting; both are acceptable right after
    // the click.
    EXPECT_FALSE(window && window->isExporting());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Nothing may be created in the export folder, not even an empty file.
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(ExportWindowExport, AFileThatCannotBeCreatedIsReportedAndTheWindowStaysOpen)
{
    addContact("Ada", "Lovelace");
    for (Id target : { Id::WebDe, Id::Excel }) {
        SCOPED_TRACE(int(target));
        ui.messages.clear();
        QPointer<ExportWindow> window = open(target);
        // The parent folder does not exist, so the file cannot be created for either a text or a
        // worksheet target.
        const QString file = path("missing-folder/export.file");
        const std::optional<ExportResult> exported = exportTo(window, file);
        ASSERT_TRUE(exported);
        EXPECT_TRUE(exported->isFailure());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(ui.messages[0].text.contains("could not be created"))
            << ui.messages[0].text.toStdString();
        EXPECT_TRUE(ui.messages[0].text.contains(file));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        // The export button is enabled again, so the user can pick another file without reopening
        // the window.
        EXPECT_TRUE(window->findChild<QPushButton*>("PushButton1")->isEnabled()) << "ready for another file";
    }
}

TEST_F(ExportWindowExport, CancelStopsTheExportKeepsAReadableFileAndSaysHowManyWereWritten)
{
    // Enough contacts that the export is still running when the cancel arrives.
    addNumberedContacts(16000);
    for (Id target : { Id::Csv, Id::Excel }) {
        SCOPED_TRACE(int(target));
        ui.messages.clear();
        QPointer<ExportWindow> window = open(target);
        const QString file = path(target == Id::Excel ? "cancelled.xls" : "cancelled.csv");
        startExport(window, file);
        ExportProgressWindow* progress = progressWindow(window);
        ASSERT_NE(progress, nullptr);
        // Once the exporter works on the file (a cancel before leaves none, as another test shows).
        WorkerHold hold(window->progress(), &ExportProgressRelay::reported);
        ASSERT_TRUE(hold.waitUntilHeld());
        // The click lands while the worker is held mid-file; letGo then lets it see the cancel
        // flag at its next step.
        progress->findChild<QPushButton*>("PushButton1")->click();
        hold.letGo();
        ASSERT_TRUE(waitForResult());
        ASSERT_EQ(result->status(), ExportResult::Status::Canceled);
        const int written = result->writtenCount();
        EXPECT_LT(written, 16000);
        // The readable rows must match the reported count exactly, so a canceled file is still
        // finished properly.
        EXPECT_EQ(dataRowsRead(target, file), written);
        ASSERT_EQ(ui.messages.size(), 1);
        // Wording follows the count: 1 gives "1 contact was written", 37 gives "37 contacts were
        // written".
        const QString expected = written == 1 ? QStringLiteral("1 contact was written")
                                              : QStringLiteral("%1 contacts were written").arg(written);
        EXPECT_TRUE(ui.messages[0].text.contains(expected)) << ui.messages[0].text.toStdString();
    }
}

TEST_F(ExportWindowExport, ClosingTheWindowOrQuittingDuringAnExportIsCancelWithoutWaitingForIt)
{
    addNumberedContacts(16000);
    const struct
    {
        const char* name;
        Id target;
        std::function<void(ExportWindow*)> close;
    } cases[] = {
        { "close a text export", Id::WebDe, [](ExportWindow* window) { window->close(); } },
        { "close the Excel export", Id::Excel, [](ExportWindow* window) { window->close(); } },
        { "quit", Id::Csv, [](ExportWindow*) { OrderlyQuit::request(0); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        QPointer<ExportWindow> window = open(c.target);
        // The file name is the case name with dashes, e.g. "close a text export" becomes
        // "close-a-text-export".
        const QString file = path(QString::fromLatin1(c.name).replace(' ', '-'));
        startExport(window, file);
        ASSERT_NE(window->progress(), nullptr);
        WorkerHold hold(window->progress(), &ExportProgressRelay::reported);
        ASSERT_TRUE(hold.waitUntilHeld());
        QPointer<ExportProgressWindow> progress = progressWindow(window);
        ASSERT_FALSE(progress.isNull());

        // The close returns while the worker is still held in the middle of the export: the GUI
        // thread never waits for it. The export goes on ending with its progress on view.
        bool hidden = false;
        bool stillExporting = false;
        bool progressShown = false;
        // Posted with a zero delay so the close runs inside exec's event loop, as a user's would.
        // The state is captured right after the close returns and before the worker is let go.
        QTimer::singleShot(0, [&] {
            c.close(window);
            hidden = window && window->isHidden();
            stillExporting = window && window->isExporting();
            progressShown = progress && progress->isVisible();
            hold.letGo();
        });
        // A quit ends the loop by itself once the export has ended; a close ends the window.
        if (c.target != Id::Csv)
            QObject::connect(window, &QObject::destroyed, [] { QCoreApplication::exit(0); });
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        // A 60-second guard exits with 99, turning a hang into a failed EXPECT_EQ on exec's
        // result.
        stop.start(60000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(stillExporting);
        EXPECT_TRUE(progressShown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(progress.isNull());

        // As after Cancel: a readable file with the contacts written so far, and a word on them.
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status(), ExportResult::Status::Canceled);
        const int written = result->writtenCount();
        EXPECT_LT(written, 16000);
        EXPECT_EQ(dataRowsRead(c.target, file), written);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].text.startsWith("The export was canceled."))
            << ui.messages[0].text.toStdString();
        // Canceling an export never changes the address book itself.
        EXPECT_EQ(book->contactCount(), 16000);
    }
}

// Gathering the contacts from a large book takes seconds and is part of the export: the
// progress window shows as the export starts, and Cancel or a close stops the gathering as
// well, before the file is touched.
TEST_F(ExportWindowExport, TheProgressWindowShowsAtTheStartAndCancelStopsTheGatheringOfTheContacts)
{
    // Enough contacts that gathering them takes noticeable time; with Ada the book holds 50001,
    // checked at the end.
    addNumberedContacts(50000);
    const QString ada = addContact("Ada", "Lovelace");
    QStringList everyone;
    for (const Contact& contact : book->contacts())
        everyone.append(contact.uid);
    // A group of every contact, so the group path also has a long gathering to interrupt.
    const QString all = addGroup("All", everyone);
    const struct
    {
        const char* name;
        bool group;
        std::function<void(ExportWindow*, ExportProgressWindow*)> stop;
    } cases[] = {
        { "Cancel", false,
            [](ExportWindow*, ExportProgressWindow* progress) {
                progress->findChild<QPushButton*>("PushButton1")->click();
            } },
        { "Cancel in a group", true,
            [](ExportWindow*, ExportProgressWindow* progress) {
                progress->findChild<QPushButton*>("PushButton1")->click();
            } },
        { "close the window", false, [](ExportWindow* window, ExportProgressWindow*) { window->close(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        QPointer<ExportWindow> window = open(Id::Csv);
        if (c.group) {
            window->findChild<QRadioButton*>("ExportGroup")->click();
            auto* popup = window->findChild<QComboBox*>("GroupPopUp");
            popup->setCurrentIndex(popup->findData(all));
        }
        const QString file = path(QString::fromLatin1(c.name).replace(' ', '-') + ".csv");
        startExport(window, file);
        ASSERT_TRUE(window->isExporting());
        // Read without waiting: the progress window must already exist when startExport returns.
        ExportProgressWindow* progress = window->progress()->window();
        ASSERT_NE(progress, nullptr) << "no progress window as the export starts";
        EXPECT_TRUE(progress->isVisible());

        c.stop(window, progress);
        ASSERT_TRUE(waitForResult());
        EXPECT_EQ(result->status(), ExportResult::Status::Canceled);
        // Stopped during the gathering, so nothing is written and, checked next, no file is
        // created at all.
        EXPECT_EQ(result->writtenCount(), 0);
        EXPECT_FALSE(QFile::exists(file)) << "the export went on past the gathering";
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text.toStdString(),
            QStringLiteral("The export was canceled. Nothing was written to \"%1\".")
                .arg(QDir::toNativeSeparators(file))
                .toStdString());
        // Deleted here so that each case starts with a fresh window.
        delete window.data();
    }
    EXPECT_EQ(book->contactCount(), 50001);
}

// A book that cannot be read has nothing to export: no file is asked for or written, whether
// the export was asked for while the book opened or after.
TEST_F(ExportWindowExport, AnUnreadableBookAsksForNoFileAndWritesNone)
{
    // A plain file where the book expects its folder makes the book unavailable.
    const QString notAFolder = path("not-a-folder");
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    AddressBook unreadable(notAFolder);
    ASSERT_FALSE(unreadable.isAvailable());
    AddressBook::setShared(&unreadable);
    // The guard puts back the fixture's book and releases any hold, even when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([this] {
        AddressBook::holdSharedForTests(false);
        AddressBook::setShared(book.get());
    });
    for (const bool whileOpening : { true, false }) {
        SCOPED_TRACE(whileOpening ? "asked for while the book opens" : "asked for once it is open");
        ui.messages.clear();
        // With the hold on, the export is requested while the shared book is still opening;
        // without it, the book has already opened.
        AddressBook::holdSharedForTests(whileOpening);
        QPointer<ExportWindow> window = open(Id::WebDe);
        const QString file = path("unreadable.csv");
        startExport(window, file);
        QCoreApplication::processEvents();
        AddressBook::holdSharedForTests(false);
        // Waits for any of the three outcomes, so a wrong one (a dialog or a result) also ends the
        // wait and the checks below report it.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !ui.messages.isEmpty() || !ui.dialogs.isEmpty() || result.has_value(); }, 10000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.dialogs.isEmpty());
        EXPECT_FALSE(window->isExporting());
        EXPECT_FALSE(QFile::exists(file));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(ui.messages[0].text.contains("failed to connect to your address book"))
            << ui.messages[0].text.toStdString();
        // The message must include the book's own error text, not only the generic sentence.
        EXPECT_TRUE(ui.messages[0].text.contains(unreadable.errorString()))
            << ui.messages[0].text.toStdString();
        EXPECT_TRUE(window->findChild<QPushButton*>("PushButton1")->isEnabled());
        delete window.data();
    }
}

TEST_F(ExportWindowExport, ASecondExportCannotStartWhileOneRuns)
{
    addNumberedContacts(5000);
    ExportWindow* window = open(Id::Yahoo);
    startExport(window, path("first.csv"));
    ASSERT_TRUE(window->isExporting());
    // Every control that could start or change an export is disabled while one runs.
    for (const char* name : { "PushButton1", "ExportAllRecords", "ExportGroup", "GroupPopUp" })
        EXPECT_FALSE(window->findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(window->findChild<QWidget*>("PushButton2")->isEnabled()) << "Close stays available";
    ui.setNextFileName(path("second.csv"));
    // click() does nothing on a disabled button. The dialog count therefore stays at one, the
    // first export's, and second.csv never appears.
    window->findChild<QPushButton*>("PushButton1")->click();
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(ui.dialogs.size(), 1);
    EXPECT_FALSE(QFile::exists(path("second.csv")));
}

TEST_F(ExportWindowExport, TooManyContactsForAWorksheetAreAskedAboutBeforeTheExport)
{
    // One contact more than a worksheet can hold triggers the question before any file dialog.
    const int fit = QuABExcelExporter::maxContacts();
    addNumberedContacts(fit + 1);
    ExportWindow* window = open(Id::Excel);

    ui.setNextAnswer(QMessageBox::No);
    // Answering No means no export runs, no save dialog opens, and the window stays open.
    EXPECT_FALSE(exportTo(window, path("declined.xls")));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Question);
    EXPECT_TRUE(ui.messages[0].text.contains(QString::number(fit + 1)));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("the first %1 contacts").arg(fit)));
    EXPECT_TRUE(ui.messages[0].text.contains("no such limit"));
    EXPECT_TRUE(ui.dialogs.isEmpty());
    EXPECT_TRUE(window->isVisible());

    ui.setNextAnswer(QMessageBox::Yes);
    const std::optional<ExportResult> exported = exportTo(window, path("agreed.xls"));
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->status(), ExportResult::Status::Completed) << exported->errorString().toStdString();
    // Answering Yes writes exactly the number that fits and reports the export as completed.
    EXPECT_EQ(exported->writtenCount(), fit);
}

TEST_F(ExportWindowExport, LettersLostToWindowsLatin1AreReportedAfterTheExport)
{
    addContact("Ada", "Lovelace");
    addContact(QStringLiteral("\u0141ukasz"), QStringLiteral("Nowak"));
    addContact(QStringLiteral("Rene\u0301"), QStringLiteral("Dupont")); // composes to é
    // Ł, İ and ı have no cp1252 form, while e plus the combining acute composes to é, which has
    // one. So two of these contacts are reported.
    addContact(QStringLiteral("\u0130smet"), QStringLiteral("Y\u0131lmaz"));
    const struct
    {
        Id target;
        bool reported;
    } cases[] = { { Id::WebDe, true }, { Id::Excel, true }, { Id::Plaxo, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.target));
        ui.messages.clear();
        const QString file = path(QStringLiteral("letters-%1").arg(int(c.target)));
        ASSERT_TRUE(exportTo(open(c.target), file));
        if (!c.reported) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        const QString text = ui.messages[0].text;
        EXPECT_TRUE(text.startsWith("2 contacts have letters")) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("\u0141ukasz Nowak")) || text.contains(QStringLiteral("\u0130smet")))
            << text.toStdString();
        // The message points to the Plaxo export, which keeps every letter.
        EXPECT_TRUE(text.contains("Plaxo"));
    }
    const QList<QStringList> rows
        = readCsvWithPython(path(QStringLiteral("letters-%1").arg(int(Id::WebDe))), "cp1252");
    bool composed = false;
    // The WEB-DE file must hold the composed é, showing that the combining form was composed
    // rather than reported.
    for (const QStringList& row : rows)
        composed = composed || row.contains(QStringLiteral("Ren\u00E9"));
    EXPECT_TRUE(composed);
}

TEST_F(ExportWindowExport, TextsCutToAnExcelCellAreReportedAfterTheExport)
{
    addContact("Ada", "Lovelace");
    // Both notes exceed 255 characters (400 and 385), so two contacts are reported; Ada's short
    // texts are not.
    for (const auto& [first, length] : { std::pair { "Grace", 400 }, std::pair { "Alan", 385 } }) {
        Contact contact;
        contact.firstName = QString::fromLatin1(first);
        contact.lastName = QStringLiteral("Long");
        contact.note = QString(length, u'n');
        book->addContact(contact);
    }
    const struct
    {
        Id target;
        bool reported;
    } cases[] = { { Id::Excel, true }, { Id::WebDe, false }, { Id::Plaxo, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.target));
        ui.messages.clear();
        ASSERT_TRUE(exportTo(open(c.target), path(QStringLiteral("long-%1").arg(int(c.target)))));
        if (!c.reported) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        const QString text = ui.messages[0].text;
        EXPECT_TRUE(
            text.startsWith("2 contacts have texts longer than the 255 characters that an Excel cell holds"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Grace Long") || text.contains("Alan Long")) << text.toStdString();
        // The message tells the user that the CSV exports keep the whole text.
        EXPECT_TRUE(text.contains("The CSV exports keep whole texts.")) << text.toStdString();
    }
    bool whole = false;
    for (const QStringList& row :
        readCsvWithPython(path(QStringLiteral("long-%1").arg(int(Id::WebDe))), "cp1252"))
        whole = whole || row.contains(QString(400, u'n'));
    EXPECT_TRUE(whole);
}
