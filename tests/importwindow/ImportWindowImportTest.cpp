/*
 * Drives the import window end to end by finding its controls by object name and index. Each test
 * hands the engine rows, or chooses a file through the recording UI services, maps columns to
 * contact fields, then runs the import. Results are checked on a store reopened from disk, so only
 * what was saved counts. WorkerHold pauses the engine's job at a chosen signal, so the window can
 * be closed while a job is still running. The last test opens the window on a shared store that is
 * held shut, to check the busy marker and the group list that fills in later.
 */
#include "ImportWindowFixture.h"

#include "RecordingLogSink.h"
#include "WorkerHold.h"
#include "import/ImportProgressWindow.h"
#include "import/TestFileProgressWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <optional>

class ImportWindowImportTest : public ImportWindowFixture
{
protected:
    // Picks the pop-up row whose item data is the column number; for example, map("EmailDetail",
    // 2, 0) puts column 2 into the first email pop-up. The ASSERT only leaves this helper, but its
    // failure still fails the test.
    void map(const char* name, int column, int index = -1)
    {
        auto* popup = window->control<QComboBox>(name, index);
        popup->setCurrentIndex(popup->findData(column));
        ASSERT_EQ(ImportWindow::ExtractFieldID(popup), column) << name;
    }
    void click(const char* name, int index = -1) { window->control<QAbstractButton>(name, index)->click(); }

    /// The store as a later run of the program would find it on disk.
    std::unique_ptr<AddressBook> reopenedStore() { return std::make_unique<AddressBook>(book->folderPath()); }

    // Returns a copy of the first contact with that last name, or nullopt when none has it.
    static std::optional<Contact> byLastName(const QList<Contact>& contacts, const QString& lastName)
    {
        const auto it = std::find_if(
            contacts.cbegin(), contacts.cend(), [&](const Contact& c) { return c.lastName == lastName; });
        return it == contacts.cend() ? std::nullopt : std::optional<Contact>(*it);
    }
};

TEST_F(ImportWindowImportTest, ImportsAChosenTextFileIntoANewGroup)
{
    const QString file = makeFile("contacts.csv",
        "First,Last,Mail,Phone\r\n"
        "Ann,Smith,ann@example.org,555-0100\r\n"
        "Bj\xc3\xb6rn,Jones,bjorn@example.org,555-0101\r\n");
    // Options first: a text file is read with the options that stand when it is chosen.
    auto* encoding = window->control<QComboBox>("TextEncodingPopupMenu");
    // The row is found by its encoding name kept as item data, not by the text shown.
    encoding->setCurrentIndex(encoding->findData(QStringLiteral("UTF-8")));
    // The file's first line is a heading, so skipping it leaves the two records asserted below.
    click("SkipHeadingsCheckBox");

    // The recording services answer the file dialog opened by BevelButton1 with this path; the
    // chosen file is then read as an engine job.
    ui.setNextFileName(file);
    click("BevelButton1");
    ASSERT_TRUE(waitForEngine());
    EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), window->engine().GetRecordInfoString());
    ASSERT_EQ(window->engine().GetNrOfRecords(), 2);
    ASSERT_TRUE(window->control("RunImportButton")->isEnabled());
    // Row 1 names the column by number, shows its heading and the first value read.
    EXPECT_EQ(
        window->control<QComboBox>("FirstNameDetail")->itemText(1), QStringLiteral("[000 - First]: Ann"));

    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);
    map("EmailDetail", 2, 0);
    map("PhoneDetail", 3, 0);
    click("CheckBox1");
    // Ticking CheckBox2 enables the group radios; radio index 1 asks for a new group named by the
    // field filled next.
    click("CheckBox2");
    click("GroupCreateRadio", 1);
    window->control<QLineEdit>("NewGroupNameField")->setText(QStringLiteral("Imported"));

    click("RunImportButton");
    ASSERT_TRUE(waitForEngine());

    const auto store = reopenedStore();
    const QList<Contact> contacts = store->contacts();
    ASSERT_EQ(contacts.size(), 2);
    const std::optional<Contact> ann = byLastName(contacts, "Smith");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->firstName, QStringLiteral("Ann"));
    // No type was chosen, so the email and the phone get the labels the type pop-ups start with.
    EXPECT_EQ(ann->emails, (QList<LabeledValue> { { "Work", "ann@example.org" } }));
    EXPECT_EQ(ann->phones, (QList<LabeledValue> { { "Main", "555-0100" } }));
    EXPECT_TRUE(ann->note.endsWith(QStringLiteral(": Added by Contaflux."))) << ann->note.toStdString();
    const std::optional<Contact> bjorn = byLastName(contacts, "Jones");
    ASSERT_TRUE(bjorn);
    EXPECT_EQ(bjorn->firstName, QString::fromUtf8("Bj\xc3\xb6rn"));

    const QList<ContactGroup> groups = store->groups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].name, QStringLiteral("Imported"));
    // Both lists are sorted so that member order has no effect on the comparison.
    QStringList members = groups[0].memberUids;
    members.sort();
    QStringList uids { ann->uid, bjorn->uid };
    uids.sort();
    EXPECT_EQ(members, uids);
}

TEST_F(ImportWindowImportTest, UntickedFilingPutsTheContactsIntoNoGroup)
{
    const QString existing = book->addGroup(QStringLiteral("Family"));
    // The group is saved first, so that the reopened store can show whether the import added
    // members to it.
    ASSERT_TRUE(book->save()) << book->errorString().toStdString();
    handOverRows({ { "Ann", "Smith" } });
    map("LastNameDetail", 1);
    click("CheckBox2");
    // The group list is clicked and a group chosen while filing is ticked, so the later untick has
    // a choice to override.
    QTest::mouseClick(window->control<QComboBox>("ExistingGroupComboBox")->lineEdit(), Qt::LeftButton);
    auto* groups = window->control<QComboBox>("ExistingGroupComboBox");
    groups->setCurrentIndex(groups->findData(existing));
    // Unticking filing must win over the group still selected, so Family gains no members.
    click("CheckBox2"); // changed their mind

    click("RunImportButton");
    ASSERT_TRUE(waitForEngine());
    const auto store = reopenedStore();
    ASSERT_EQ(store->contactCount(), 1);
    const std::optional<ContactGroup> family = store->group(existing);
    ASSERT_TRUE(family);
    EXPECT_TRUE(family->memberUids.isEmpty());
}

TEST_F(ImportWindowImportTest, ClosingDuringAnImportCancelsItAndLeavesTheStoreWhole)
{
    QList<QStringList> rows;
    // 20000 rows keep the job running long enough for the close to land in the middle of it.
    for (int i = 0; i < 20000; ++i)
        rows << QStringList { QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i) };
    handOverRows(rows);
    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);

    click("RunImportButton");
    // The import runs as an engine job, so the engine is already busy right after the click.
    ASSERT_TRUE(window->engine().isBusy());
    window->close();
    // The window went out of sight at once; it goes when its job has ended.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->engine().isBusy());
    // The window deletes itself only once its job has ended, and the guarded pointer then becomes
    // null.
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));

    // What the job made before it stopped is saved, and nothing else.
    EXPECT_LT(book->contactCount(), 20000);
    EXPECT_EQ(reopenedStore()->contactCount(), book->contactCount());
}

TEST_F(ImportWindowImportTest, ClosingDuringAnImportKeepsItsProgressOnViewUntilWhatWasMadeIsSaved)
{
    RecordingLogSink log;
    // The control character makes the job end with a message, which nobody may see.
    QList<QStringList> rows { { QStringLiteral("Ann\x01"), QStringLiteral("Smith") } };
    for (int i = 1; i < 2000; ++i)
        rows << QStringList { QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i) };
    handOverRows(rows);
    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);
    // The hold keeps the job paused at its progress signal, so the close below happens while the
    // job is under way.
    WorkerHold hold(&window->engine(), &QuABImporter::importProgressChanged);
    click("RunImportButton");
    ASSERT_TRUE(hold.waitUntilHeld());
    QPointer<ImportProgressWindow> progress;
    auto label
        = [&progress](const char* name) { return progress->findChild<QLabel*>(QLatin1String(name))->text(); };
    // Waits until the progress window shows at least one contact made, so that the count read next
    // is above zero.
    ASSERT_TRUE(waitUntil([&] {
        progress = window->findChild<ImportProgressWindow*>();
        return progress && progress->isVisible() && label("SuccessCountField") != QLatin1String("0");
    }));
    // Made while the job was paused; after the cancel, the store must hold exactly this many
    // contacts.
    const int made = label("SuccessCountField").toInt();

    window->close();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->engine().isBusy());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(label("EstEndInfo"), QStringLiteral("Job canceled. Please wait..."));

    bool savingShown = false;
    // Using progress as the context object ends the connection when that window is deleted; the
    // flag records whether "Saving..." was on view during the save.
    QObject::connect(&window->engine(), &QuABImporter::importSaveProgressChanged, progress,
        [&] { savingShown = progress->isVisible() && label("MessageText") == QLatin1String("Saving..."); });
    hold.letGo();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    EXPECT_TRUE(progress.isNull());
    EXPECT_TRUE(savingShown);
    // With the window closed, the control-character message must reach the log below, not a
    // dialog.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
    const QList<RecordingLogSink::Line> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const RecordingLogSink::Line& line) {
        return line.text.startsWith(QStringLiteral("1 control character was left out"));
    }));
    const auto store = reopenedStore();
    EXPECT_EQ(store->contactCount(), made);
    // Smith came from the first row, so it belongs to the part that was made before the cancel.
    EXPECT_TRUE(byLastName(store->contacts(), QStringLiteral("Smith")));
}

TEST_F(ImportWindowImportTest, ClosingWhileASourceIsReadKeepsItsProgressOnViewUntilTheReadEnds)
{
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += QByteArray("Ann,Smith,") + QByteArray::number(i) + "\n";
    ui.setNextFileName(makeFile("contacts.csv", lines));
    // Pausing at this signal stops the job while the file is being read, before any import starts.
    WorkerHold hold(&window->engine(), &QuABImporter::testProgressMaximumChanged);
    click("BevelButton1");
    ASSERT_TRUE(hold.waitUntilHeld());
    QPointer<TestFileProgressWindow> progress;
    ASSERT_TRUE(waitUntil([&] {
        progress = window->findChild<TestFileProgressWindow*>();
        return progress && progress->isVisible();
    }));

    window->close();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->engine().isBusy());
    EXPECT_TRUE(progress->isVisible());
    hold.letGo();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    // The read's progress window goes away together with the import window.
    EXPECT_TRUE(progress.isNull());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
}

TEST_F(ImportWindowImportTest, MapThenPreviewThenUntickImportsFullContactsWithTheirTypes)
{
    handOverRows({ { "Ann", "Smith", "ann@example.org", "Main St 1", "Springfield" },
                     { "Bob", "Jones", "bob@example.org", "Elm St 2", "Shelbyville" },
                     { "Cy", "Young", "cy@example.org", "Oak St 3", "Capital City" } },
        { "First", "Last", "Mail", "Street", "City" });
    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);
    map("EmailDetail", 2, 0);
    map("AddressStreetDetail", 3, 0);
    map("AddressCityDetail", 4, 0);
    // The types are set after the columns, as a user reads down the tab.
    auto setType = [this](const char* name, const char* text) {
        auto* type = window->control<QComboBox>(name, 0);
        type->setCurrentIndex(type->findText(QString::fromLatin1(text)));
    };
    setType("EmailDetailType", "Home");
    setType("AddressDetailType", "Home");

    click("PreviewBevelButton");
    ASSERT_TRUE(window->previewWindow());
    auto* list = window->previewWindow()->findChild<QAbstractItemView*>("RecordsListBox");
    ASSERT_EQ(list->model()->rowCount(), 3);
    // Unticking row 1 in the preview leaves Bob Jones out of the import.
    list->model()->setData(list->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);

    click("RunImportButton");
    ASSERT_TRUE(waitForEngine());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
    const QList<Contact> contacts = reopenedStore()->contacts();
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_FALSE(byLastName(contacts, "Jones"));
    const std::optional<Contact> ann = byLastName(contacts, "Smith");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->firstName, QStringLiteral("Ann"));
    // The Home type chosen after the columns were mapped is kept, and replaces the default label.
    EXPECT_EQ(ann->emails, (QList<LabeledValue> { { "Home", "ann@example.org" } }));
    ASSERT_EQ(ann->addresses.size(), 1);
    EXPECT_EQ(ann->addresses[0].label, QStringLiteral("Home"));
    EXPECT_EQ(ann->addresses[0].street, QStringLiteral("Main St 1"));
    EXPECT_EQ(ann->addresses[0].city, QStringLiteral("Springfield"));
    const std::optional<Contact> cy = byLastName(contacts, "Young");
    ASSERT_TRUE(cy);
    EXPECT_EQ(cy->firstName, QStringLiteral("Cy"));
}

TEST_F(ImportWindowImportTest, ImportIsOffWhileTheEngineRunsAJob)
{
    auto* import = window->control<QPushButton>("RunImportButton");
    QList<QStringList> rows;
    for (int i = 0; i < 500; ++i)
        rows << QStringList { QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i) };
    handOverRows(rows);
    map("LastNameDetail", 1);
    ASSERT_TRUE(import->isEnabled());

    click("RunImportButton");
    // The button is disabled as soon as the job starts.
    EXPECT_FALSE(import->isEnabled());
    // A disabled button ignores click(), so only one import runs and the store ends with 500
    // contacts, not 1000.
    click("RunImportButton"); // an impatient second click
    ASSERT_TRUE(waitForEngine());
    EXPECT_TRUE(import->isEnabled());
    EXPECT_EQ(reopenedStore()->contactCount(), 500);

    // A source's test is a job as well.
    ui.setNextFileName(makeFile("contacts.csv", "Ann,Smith\n"));
    click("BevelButton1");
    EXPECT_FALSE(import->isEnabled());
    // Reading a source disables the import button but leaves the preview button usable.
    EXPECT_TRUE(window->control("PreviewBevelButton")->isEnabled());
    ASSERT_TRUE(waitForEngine());
    EXPECT_TRUE(import->isEnabled());
}

// A large store takes seconds to read: the window shows at once, its group list waits busy
// and fills in once the store is open, and no "failed to connect" comes meanwhile.
TEST_F(ImportWindowImportTest, TheWindowShowsWhileTheStoreOpensAndItsGroupListFillsInThen)
{
    book->addGroup(QStringLiteral("Club"));
    // The shared store is held shut, so the window opens before the store is read; the scope guard
    // releases and clears it even when an assertion ends the test early.
    AddressBook::setShared(book.get());
    AddressBook::holdSharedForTests(true);
    const auto restore = qScopeGuard([] {
        AddressBook::holdSharedForTests(false);
        AddressBook::setShared(nullptr);
    });
    const std::unique_ptr<ImportWindow> opening
        = std::make_unique<ImportWindow>(static_cast<QMenuBar*>(nullptr));
    opening->show();
    QCoreApplication::processEvents();
    auto* groups = opening->control<QComboBox>("ExistingGroupComboBox");
    const QPointer<QWidget> busy = opening->findChild<QWidget*>(QStringLiteral("AddressBookBusy"));
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->isVisibleTo(groups->parentWidget()));
    // Just right of the group list, centred on it.
    EXPECT_EQ(busy->parentWidget(), groups->parentWidget());
    // The marker sits 8 px right of the list; its y centres it on the list, so with a centre at y
    // 100 and a height of 16 it sits at y 92.
    EXPECT_EQ(busy->x(), groups->geometry().right() + 8);
    EXPECT_EQ(busy->y(), groups->geometry().center().y() - busy->height() / 2);
    EXPECT_EQ(groups->count(), 0);

    // Releasing the hold lets the store open; the group list then fills in and the busy marker is
    // deleted.
    AddressBook::holdSharedForTests(false);
    ASSERT_TRUE(waitUntil([&] { return groups->count() == 1; }));
    EXPECT_TRUE(groups->itemText(0).startsWith(QStringLiteral("Club"))) << groups->itemText(0).toStdString();
    EXPECT_FALSE(busy);
    // One more event pass gives any late error message the chance to appear before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.messages.isEmpty());
}
