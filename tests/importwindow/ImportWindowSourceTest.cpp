/*
 * Tests how the import window takes its source (a chosen text file, a chosen mail folder, dropped
 * items, or rows handed over), passes it to the engine, and reads it again when a format or scan
 * option changes. chooseFile and chooseFolder give the path to setNextFileName and then click the
 * matching button; chooseMappedFile also reads a three-column file and maps two columns. Most
 * steps start engine work, so tests wait with waitForEngine before checking results and before
 * they end. Further tests cover preview windows, long fields, the path text shown for an item, and
 * a job that throws.
 */
#include "ImportWindowFixture.h"

#include "../import/ImportTestSupport.h"

#include "import/FieldMapping.h"
#include "importwindow/PreviewWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include <stdexcept>

namespace {

/// Drags the items onto the button as the window system would: enter, then drop.
/// Returns whether the button let the drag in.
bool dropOn(QWidget* button, const QStringList& paths)
{
    // The MIME data lives on the stack; sendEvent delivers at once, so it outlives both events.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPointF centre = QRectF(button->rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    // A refused enter means no drop is sent, and the caller sees false.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &drop);
    return true;
}

} // namespace

class ImportWindowSourceTest : public ImportWindowFixture
{
protected:
    QLineEdit* filePath() { return window->control<QLineEdit>("FilePathField"); }
    QLineEdit* mailPath() { return window->control<QLineEdit>("MailScanFolderPathField"); }

    void chooseFile(const QString& path)
    {
        // The path is given before the click so the dialog the click opens returns it.
        ui.setNextFileName(path);
        window->control<QPushButton>("BevelButton1")->click();
    }
    void chooseFolder(const QString& path)
    {
        ui.setNextFileName(path);
        window->control<QPushButton>("BevelButton2")->click();
    }
    /// A file of three comma-separated columns, read, with the first name in column 0 and
    /// the first e-mail in column 2.
    void chooseMappedFile()
    {
        // One line of three comma-separated columns.
        chooseFile(makeFile("contacts.txt", "Ann,Smith,ann@example.org\n"));
        ASSERT_TRUE(waitForEngine());
        auto* first = window->control<QComboBox>("FirstNameDetail");
        auto* mail = window->control<QComboBox>("EmailDetail", 0);
        // Column 0 goes to the first name and column 2 to e-mail block 0.
        first->setCurrentIndex(first->findData(0));
        mail->setCurrentIndex(mail->findData(2));
    }
};

TEST_F(ImportWindowSourceTest, ChoosingAFileShowsItAndTestsIt)
{
    const QString file = makeFile("contacts.txt", "Ann,Smith\n");
    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);
    chooseFile(file);

    // Exactly one dialog, an open-file one.
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(ui.dialogs[0].kind, QStringLiteral("open"));
    // The field shows only the parent folder and the name after ".../", while the engine gets the
    // full path.
    EXPECT_EQ(filePath()->text(), QStringLiteral(".../") + QFileInfo(file).dir().dirName() + "/contacts.txt");
    EXPECT_EQ(window->engine().simpleInFile(), file);
    ASSERT_TRUE(waitForEngine());
    // Choosing the file starts exactly one test run.
    EXPECT_EQ(tests.count(), 1);
    // The test has ended: preview and import are open from now on.
    EXPECT_TRUE(window->control("PreviewBevelButton")->isEnabled());
    EXPECT_TRUE(window->control("PreviewButton2")->isEnabled());
    EXPECT_TRUE(window->control("RunImportButton")->isEnabled());
}

TEST_F(ImportWindowSourceTest, CancelledDialogsChangeNothing)
{
    // The tests use a path that ends in '/' as a folder.
    const QString folder = makeFile("Messages/");
    chooseFolder(folder);
    ASSERT_TRUE(waitForEngine());
    const QString shown = mailPath()->text();

    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);
    window->control<QPushButton>("BevelButton1")->click(); // cancelled
    window->control<QPushButton>("BevelButton2")->click(); // cancelled
    // The shown folder and the engine's folder both survive the two cancelled dialogs.
    EXPECT_EQ(mailPath()->text(), shown);
    EXPECT_EQ(window->engine().tigerMailboxInFile(), folder);
    // Nothing is chosen any more, so an option change has nothing to read again.
    window->control<QCheckBox>("ScanToCheckBox")->click();
    ASSERT_TRUE(waitForEngine());
    // The option change started no test run.
    EXPECT_EQ(tests.count(), 0);
}

TEST_F(ImportWindowSourceTest, AFileAndAFolderReplaceEachOther)
{
    const QString file = makeFile("contacts.txt", "Ann\n");
    const QString folder = makeFile("Mail/Messages/");
    chooseFolder(folder);
    // The folder is shown without its trailing slash, and the file field stays empty.
    EXPECT_EQ(mailPath()->text(), QStringLiteral(".../Mail/Messages"));
    EXPECT_TRUE(filePath()->text().isEmpty());
    ASSERT_EQ(ui.dialogs.last().kind, QStringLiteral("folder"));

    chooseFile(file);
    // Choosing a file clears the folder both in its field and in the engine.
    EXPECT_TRUE(mailPath()->text().isEmpty());
    EXPECT_FALSE(filePath()->text().isEmpty());
    EXPECT_EQ(window->engine().simpleInFile(), file);
    EXPECT_TRUE(window->engine().tigerMailboxInFile().isEmpty());
    ASSERT_TRUE(waitForEngine());
}

TEST_F(ImportWindowSourceTest, DropsTakeTheRightKindOnEachButton)
{
    struct Case
    {
        const char* button;
        bool dropFolder;
        bool taken;
    };
    // The file button takes only files and the folder button only folders. A wrong kind beeps once
    // and leaves every source and field empty.
    const Case cases[] = {
        { "BevelButton1", false, true },
        { "BevelButton1", true, false },
        { "BevelButton2", true, true },
        { "BevelButton2", false, false },
    };
    const QString file = makeFile("dropped.csv", "a,b\n");
    const QString folder = makeFile("DroppedMail/");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.dropFolder ? " folder" : " file"));
        window->engine().SetSimpleInFile(QString()); // forget the earlier source
        filePath()->clear();
        mailPath()->clear();
        const int beeps = ui.beeps;

        QWidget* button = window->control(c.button);
        EXPECT_TRUE(button->acceptDrops());
        // The enter is accepted even for the wrong kind; the refusal comes on the drop, with the
        // beep.
        ASSERT_TRUE(dropOn(button, { c.dropFolder ? folder : file }));

        const bool onFileButton = QLatin1String(c.button) == QLatin1String("BevelButton1");
        if (c.taken) {
            EXPECT_EQ(ui.beeps, beeps);
            if (onFileButton) {
                EXPECT_EQ(window->engine().simpleInFile(), file);
                // itemPathText yields the same text the field shows.
                EXPECT_EQ(filePath()->text(), ImportWindow::itemPathText(file));
            } else {
                EXPECT_EQ(window->engine().tigerMailboxInFile(), folder);
                EXPECT_EQ(mailPath()->text(), ImportWindow::itemPathText(folder));
            }
        } else {
            EXPECT_EQ(ui.beeps, beeps + 1);
            EXPECT_TRUE(window->engine().simpleInFile().isEmpty());
            EXPECT_TRUE(window->engine().tigerMailboxInFile().isEmpty());
            EXPECT_TRUE(filePath()->text().isEmpty());
            EXPECT_TRUE(mailPath()->text().isEmpty());
        }
        ASSERT_TRUE(waitForEngine());
    }
}

TEST_F(ImportWindowSourceTest, ADropLooksAtItsFirstItemOnly)
{
    const QString first = makeFile("first.txt", "a\n");
    const QString second = makeFile("second.txt", "b\n");
    const QString folder = makeFile("Folder/");
    // The first item is a file, so it is taken and the rest are ignored.
    ASSERT_TRUE(dropOn(window->control("BevelButton1"), { first, second, folder }));
    EXPECT_EQ(window->engine().simpleInFile(), first);
    ASSERT_TRUE(waitForEngine());

    // The first item is now a folder, so the drop beeps and the earlier file stays, even though a
    // file follows.
    ASSERT_TRUE(dropOn(window->control("BevelButton1"), { folder, second }));
    // Beeps are counted from the start of the test, so this is the first one.
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(window->engine().simpleInFile(), first);
    ASSERT_TRUE(waitForEngine());
}

TEST_F(ImportWindowSourceTest, OptionChangesReadAShownMailFolderAgain)
{
    const QString folder = makeFile("Messages/");
    chooseFolder(folder);
    ASSERT_TRUE(waitForEngine());
    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
        bool rescans;
    };
    // tick and nextRow return closures, so the table can hold the actions to run later.
    auto tick
        = [this](const char* name) { return [this, name] { window->control<QCheckBox>(name)->click(); }; };
    auto nextRow = [this](const char* name) {
        return [this, name] {
            auto* popup = window->control<QComboBox>(name);
            // The modulo wraps to row 0 after the last row, so every call changes the choice as
            // long as there are at least two rows.
            popup->setCurrentIndex((popup->currentIndex() + 1) % popup->count());
        };
    };
    // Encoding, text-format and scan options read the folder again; the duplicate, note and group
    // options do not.
    const Change changes[] = {
        { "encoding",
            [this] {
                auto* popup = window->control<QComboBox>("TextEncodingPopupMenu");
                popup->setCurrentIndex(popup->findText("Unicode UTF-8"));
            },
            true },
        { "separator", nextRow("SeparatorPopupMenu"), true },
        { "enclosure", nextRow("EnclosingPopupMenu"), true },
        { "trim", tick("WhiteSpaceCheckBox"), true },
        { "heading", tick("SkipHeadingsCheckBox"), true },
        { "scan from", tick("ScanFromCheckBox"), true },
        { "scan to", tick("ScanToCheckBox"), true },
        { "scan cc", tick("ScanCCCheckBox"), true },
        { "scan other", tick("ScanOtherCheckBox"), true },
        { "skip duplicates", tick("SkipDuplicatesCheckBox"), false },
        { "duplicate option",
            [this] { window->control<QRadioButton>("SkipDuplicatesEmailMatchOption", 1)->click(); }, false },
        { "note", tick("CheckBox1"), false },
        { "group box", tick("CheckBox2"), false },
        { "new group name",
            [this] {
                window->control<QRadioButton>("GroupCreateRadio", 1)->click();
                window->control<QLineEdit>("NewGroupNameField")->setText("Friends");
            },
            false },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The spy is cleared for each change, so each count covers one change only.
        tests.clear();
        change.apply();
        ASSERT_TRUE(waitForEngine());
        EXPECT_EQ(tests.count(), change.rescans ? 1 : 0);
        EXPECT_EQ(window->engine().tigerMailboxInFile(), folder);
    }
}

TEST_F(ImportWindowSourceTest, OptionChangesReadAChosenTextFileAgain)
{
    // The first line holds a tab and a comma. With the default comma separator it splits into
    // "First\tLast" and "Mail": 2 fields.
    chooseFile(makeFile("contacts.txt", "First\tLast,Mail\nAnn\tSmith,ann@example.org\n"));
    ASSERT_TRUE(waitForEngine());
    // With heading skipping off, the first line counts as a record too.
    ASSERT_EQ(window->engine().GetNrOfRecords(), 2);
    auto* label = window->control<QLabel>("FileLineNumber");
    EXPECT_EQ(label->text(), QStringLiteral("2 records [2 fields]."));
    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
        int records;
        int fields;
    };
    // The expected counts build on one another in order. Tab as separator gives "First" and
    // "Last,Mail" (2 records, 2 fields). Skipping the heading leaves 1 record. Trim, enclosure and
    // encoding keep 1 record of 2 fields, and going back to commas gives 1 record of 2 fields
    // again.
    const Change changes[] = {
        { "separator", [this] { window->control<QComboBox>("SeparatorPopupMenu")->setCurrentIndex(0); }, 2,
            2 },
        { "heading", [this] { window->control<QCheckBox>("SkipHeadingsCheckBox")->click(); }, 1, 2 },
        { "trim", [this] { window->control<QCheckBox>("WhiteSpaceCheckBox")->click(); }, 1, 2 },
        { "enclosure", [this] { window->control<QComboBox>("EnclosingPopupMenu")->setCurrentIndex(1); }, 1,
            2 },
        { "encoding",
            [this] {
                auto* popup = window->control<QComboBox>("TextEncodingPopupMenu");
                popup->setCurrentIndex(popup->findText("Unicode UTF-8"));
            },
            1, 2 },
        { "separator back", [this] { window->control<QComboBox>("SeparatorPopupMenu")->setCurrentIndex(1); },
            1, 2 },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        tests.clear();
        change.apply();
        ASSERT_TRUE(waitForEngine());
        // Every change triggers exactly one test run.
        EXPECT_EQ(tests.count(), 1);
        EXPECT_EQ(window->engine().GetNrOfRecords(), change.records);
        EXPECT_EQ(
            label->text(), QStringLiteral("%1 records [%2 fields].").arg(change.records).arg(change.fields));
    }
    // The last change split at commas again: the heading is now "First\tLast".
    ASSERT_TRUE(window->engine().GetDataHeading());
    EXPECT_EQ(window->engine().GetDataHeading()->Item(0), QStringLiteral("First\tLast"));

    // The scan options say nothing about a text file, and a typed mail path is no chosen folder.
    tests.clear();
    window->control<QLineEdit>("MailScanFolderPathField")->setText("typed");
    window->control<QCheckBox>("ScanToCheckBox")->click();
    ASSERT_TRUE(waitForEngine());
    // Neither the typed path nor the scan option started a run.
    EXPECT_EQ(tests.count(), 0);
}

TEST_F(ImportWindowSourceTest, AReadAgainKeepsTheColumnsTheNewSampleStillHas)
{
    ASSERT_NO_FATAL_FAILURE(chooseMappedFile());
    auto* first = window->control<QComboBox>("FirstNameDetail");
    auto* mail = window->control<QComboBox>("EmailDetail", 0);

    // Tabs as separator: the record is one field, so only column 0 is left.
    window->control<QComboBox>("SeparatorPopupMenu")->setCurrentIndex(0);
    ASSERT_TRUE(waitForEngine());
    // Two rows: the empty row plus the single column.
    EXPECT_EQ(first->count(), 2);
    EXPECT_EQ(ImportWindow::ExtractFieldID(first), 0);
    EXPECT_EQ(ImportWindow::ExtractFieldID(mail), -1);
    // With no heading, the row text holds the whole line as one field.
    EXPECT_EQ(first->itemText(1), QStringLiteral("[000]: Ann,Smith,ann@example.org"));
    // The e-mail key went with column 2, and only the first-name key is left.
    EXPECT_EQ(window->engine().fieldMapping().count(), 1);
    EXPECT_EQ(window->engine().fieldMapping().column(FieldMapping::key(8, 0, "-")), 0);

    // A newly chosen file starts without a mapping.
    chooseFile(makeFile("other.txt", "Bob\tJones\n"));
    ASSERT_TRUE(waitForEngine());
    EXPECT_EQ(ImportWindow::ExtractFieldID(first), -1);
    EXPECT_TRUE(window->engine().fieldMapping().isEmpty());
}

TEST_F(ImportWindowSourceTest, TwoOptionChangesDuringOneReadAgainKeepTheColumns)
{
    ASSERT_NO_FATAL_FAILURE(chooseMappedFile());
    auto* first = window->control<QComboBox>("FirstNameDetail");
    auto* mail = window->control<QComboBox>("EmailDetail", 0);

    // Two notches of the mouse wheel over a pop-up: the second change comes while the read
    // the first one started still runs, and takes its place.
    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);
    // hold keeps the first read going until letGo, so the second enclosure change arrives while it
    // runs.
    WorkerHold hold(&window->engine(), &QuABImporter::testProgressShown);
    auto* enclosure = window->control<QComboBox>("EnclosingPopupMenu");
    enclosure->setCurrentIndex(1);
    ASSERT_TRUE(hold.waitUntilHeld());
    enclosure->setCurrentIndex(2);
    hold.letGo();
    ASSERT_TRUE(waitForEngine());

    // Two ends are reported: the first read as superseded, the second as completed. Both mapped
    // columns still exist, so both keys remain.
    ASSERT_EQ(tests.count(), 2);
    EXPECT_EQ(tests[0][0].value<JobOutcome>(), JobOutcome::superseded());
    EXPECT_EQ(tests[1][0].value<JobOutcome>(), JobOutcome::completed());
    EXPECT_EQ(ImportWindow::ExtractFieldID(first), 0);
    EXPECT_EQ(ImportWindow::ExtractFieldID(mail), 2);
    EXPECT_EQ(window->engine().fieldMapping().column(FieldMapping::key(8, 0, "-")), 0);
    EXPECT_EQ(window->engine().fieldMapping().count(), 2);
}

TEST_F(ImportWindowSourceTest, RowsHandedOverAfterAReadAgainStartWithoutAMapping)
{
    chooseFile(makeFile("contacts.txt", "Ann,Smith,ann@example.org\n"));
    ASSERT_TRUE(waitForEngine());
    auto* first = window->control<QComboBox>("FirstNameDetail");
    first->setCurrentIndex(first->findData(0));
    // The trim change reads the file again and keeps column 0, as the assertion below checks.
    window->control<QCheckBox>("WhiteSpaceCheckBox")->click();
    ASSERT_TRUE(waitForEngine());
    ASSERT_EQ(ImportWindow::ExtractFieldID(first), 0);

    // Rows from a database table are another source: nothing of the file's mapping carries over.
    window->engine().AddDataSamplesAndHeader(
        { makeRecord({ "Bob", "bob@example.org" }) }, makeRecord({ "name", "mail" }));
    ASSERT_TRUE(waitForEngine());
    EXPECT_EQ(ImportWindow::ExtractFieldID(first), -1);
    EXPECT_TRUE(window->engine().fieldMapping().isEmpty());
}

TEST_F(ImportWindowSourceTest, ANewSourceClosesTheLastPreviewWindow)
{
    // One record of two columns.
    handOverRows({ { "Ann", "ann@example.org" } });
    window->control<QPushButton>("PreviewBevelButton")->click();
    const QPointer<PreviewWindow> first = window->previewWindow();
    // The second preview button opens a second, separate preview window.
    window->control<QPushButton>("PreviewButton2")->click();
    const QPointer<PreviewWindow> second = window->previewWindow();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    // Both show the engine's own records: a tick there is the flag the import reads.
    auto* list = second->findChild<QAbstractItemView*>("RecordsListBox");
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Unticking the row in the preview clears IsSelected on the engine's record, and the window's
    // label follows GetRecordInfoString.
    list->model()->setData(list->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(window->engine().GetAllData()->records.first()->IsSelected());
    EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), window->engine().GetRecordInfoString());

    // The new file closes only the preview opened last; the first stays open.
    chooseFile(makeFile("contacts.txt", "a\n"));
    // Only the one opened last is known to the window.
    EXPECT_TRUE(first && first->isVisible());
    EXPECT_FALSE(second && second->isVisible());
    ASSERT_TRUE(waitForEngine());
    // The file's records replaced the rows the older preview shows.
    EXPECT_TRUE(first->isReadOnly());
    // One the user closed already is left alone.
    chooseFolder(makeFile("Messages/"));
    ASSERT_TRUE(waitForEngine());
    // The first preview is still open, so the test deletes it itself.
    delete first.data();
}

TEST_F(ImportWindowSourceTest, ALongFieldShowsItsStartInThePreviewAndStaysWhole)
{
    const QString note = QStringLiteral("Note ") + QString(4'000'000, QLatin1Char('x'));
    // The first 300 characters, which the details tree is expected to show.
    const QString noteStart = note.left(300);
    const struct
    {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        { "a text file", [&] { chooseFile(makeFile("long.csv", "Ann," + note.toUtf8() + "\n")); } },
        { "rows handed over",
            [&] {
                handOverRows({ { "Ann", note } });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.read();
        ASSERT_TRUE(waitForEngine());
        window->control<QPushButton>("PreviewBevelButton")->click();
        const QPointer<PreviewWindow> preview = window->previewWindow();
        ASSERT_TRUE(preview);
        auto* records = preview->findChild<QAbstractItemView*>("RecordsListBox");
        ASSERT_EQ(records->model()->rowCount(), 1);
        // The list shows the values joined by ", ", cut to 300 characters: "Ann, " plus the first
        // 295 of the note.
        EXPECT_EQ(records->model()->index(0, 1).data().toString(), QStringLiteral("Ann, ") + note.left(295));
        // Selecting the record fills the details tree with one item per field.
        records->selectionModel()->setCurrentIndex(
            records->model()->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto* details = preview->findChild<QTreeWidget*>("DetailListBox");
        ASSERT_EQ(details->topLevelItemCount(), 2);
        EXPECT_EQ(details->topLevelItem(1)->text(0), noteStart);
        // The record that the import reads keeps the whole value.
        EXPECT_EQ(window->engine().GetRecordUsingIndex(0)->Item(1), note);
        // The preview is deleted so the next case opens a fresh one.
        delete preview.data();
    }
}

TEST(ImportWindowItemPath, ShowsTheParentFolderAndTheName)
{
    struct Case
    {
        const char* path;
        const char* shown;
    };
    // The parent folder and the name are shown after ".../", and a trailing slash is dropped. A
    // path with only one folder above the name is shown whole, and "/" stays "/".
    const Case cases[] = {
        { "/home/ann/Documents/contacts.txt", ".../Documents/contacts.txt" },
        { "/home/ann/Mail/Messages/", ".../Mail/Messages" },
        { "/home/ann/a file, with blanks.csv", ".../ann/a file, with blanks.csv" },
        { "/contacts.txt", "/contacts.txt" },
        { "/", "/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ImportWindow::itemPathText(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown));
    }
}

TEST_F(ImportWindowSourceTest, AJobThatThrowsEndsWithAMessageAndTheWindowStillCloses)
{
    // Something deep in a job fails with an exception, as a broken file system or a full
    // memory would make it.
    QObject::connect(
        &window->engine(), &QuABImporter::testProgressShown, &window->engine(),
        [] { throw std::runtime_error("disk on fire"); }, Qt::DirectConnection);
    QSignalSpy tests(&window->engine(), &QuABImporter::testFinished);
    chooseFile(makeFile("contacts.txt", "Ann,Smith\n"));
    ASSERT_TRUE(waitForEngine());
    // The job still reports one end, its text reaches a message, and the import button remains
    // usable.
    EXPECT_EQ(tests.count(), 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("disk on fire")))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(window->control("RunImportButton")->isEnabled());
    // The engine and its windows are free: closing (and so quitting) does not wait for ever.
    window->close();
    // Running the deferred deletes lets window become null, which shows the close went through
    // instead of waiting on the engine.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
