/*
 * Drives the running program's shell through Qt: the shared menu bar, the import and export
 * windows, standard key commands, help links, pictures, and how an error escaping a handler ends
 * the program. Most tests use the Shell fixture, which reaches app, book and a recording ui
 * through RunningProgram. Death tests run in a child process and are judged by exit code and
 * stderr. Windows are found among Qt's top-level widgets by class or object name. Only visible
 * ones count, since a closed window may linger until deferred deletion.
 */
#include "RunningProgram.h"
#include "WorkerHold.h"
#include "addressbook/AddressBook.h"
#include "base/QuLogManager.h"
#include "base/QuPreferences.h"
#include "exportwindows/ExportProgressRelay.h"
#include "exportwindows/ExportWindow.h"
#include "import/ImportProgressWindow.h"
#include "importwindow/ImportWindow.h"
#include "shell/App.h"
#include "support/CheckVersionWindow.h"
#include "support/MacPADVersionCheckSocket.h"
#include "widgets/MenuBar1.h"
#include "widgets/ProjectPictures.h"
#include "widgets/QuStandardEvent.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// Uses qobject_cast, so other top-level widgets are skipped. Hidden import windows, such as one
// closed but not yet deleted, are left out.
QList<ImportWindow*> openImportWindows()
{
    QList<ImportWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ImportWindow*>(widget); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

/// The visible top-level windows with that object name.
QList<QWidget*> shownWindows(const char* name)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

class Shell : public RunningProgram
{
protected:
    // Sends the press straight to the given window, not to the focused one, with the text a real
    // Ctrl+W carries. It then flushes deferred deletions, so a window closed through deleteLater
    // is already gone when the caller checks.
    static void pressCtrlW(QWidget* window)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        QApplication::sendEvent(window, &press);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// startUp shows exactly one import window. Its File entry holds MenuBar1's own first QMenu object,
// which shows the menus are shared, not copied per window.
TEST_F(Shell, StartsWithOneImportWindowShowingTheSharedMenus)
{
    const QList<ImportWindow*> windows = openImportWindows();
    ASSERT_EQ(windows.size(), 1);
    QMenuBar* bar = windows.first()->menuBar();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* action : bar->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList { "&File", "&Edit", "Help" }));
    EXPECT_EQ(bar->actions().first()->menu(), MenuBar1::instance().menus().first());
}

// Each named command must exist. A missing one fails the ASSERT instead of dereferencing a null
// action.
TEST_F(Shell, EnablesOnlyTheCommandsThisBuildCanCarryOut)
{
    const QStringList enabled { "FileNewImport", "FileQuit", "EditUndo", "EditCut", "EditCopy", "EditPaste",
        "EditClear", "HelpABBrowserAccessWeb", "HelpABIntranetSharingWeb", "HelpWebAnalytics",
        "FileNewExport", "AppleAboutContaflux", "HelpSystemProfile", "HelpKeepmeInformed",
        "AppleCheckVersion", "NewExportAsCSV", "NewExportAcCSVforPlaxo", "NewExportForWEB",
        "NewExportAsCSVforGMX", "NewExportAsTSVforYahooMail", "NewExportAsExcelFile" };
    const QStringList disabled { "FileNewImportfromDB" };
    for (const QString& name : enabled) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(MenuBar1::instance().item(name), nullptr);
        EXPECT_TRUE(MenuBar1::instance().item(name)->isEnabled());
    }
    for (const QString& name : disabled) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(MenuBar1::instance().item(name), nullptr);
        EXPECT_FALSE(MenuBar1::instance().item(name)->isEnabled());
    }
}

// Texts keep their & mnemonic markers, and an empty shortcut string means the action has none. The
// export submenu must hold eight actions.
TEST_F(Shell, MenuItemsKeepTheirTextsAndShortcuts)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* shortcut;
    } cases[] = {
        { "FileNewImport", "New Import...", "" },
        { "NewExportAcCSVforPlaxo", "As CSV for Plaxo.com...", "" },
        { "FileQuit", "Quit", "Ctrl+Q" },
        { "EditCut", "Cu&t", "Ctrl+X" },
        { "EditUndo", "&Undo", "Ctrl+Z" },
        { "HelpABBrowserAccessWeb", "Pagelet - Browser's AB...", "" },
        { "AppleCheckVersion", "Find Update...", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* action = MenuBar1::instance().item(c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.shortcut));
    }
    QMenu* exportMenu = MenuBar1::instance().item("FileNewExport")->menu();
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(exportMenu->actions().size(), 8);
}

// Each menu, including the export submenu, is popped up and hidden, and then a second import
// window is made. Each menu's actions must then be exactly the rows of MenuBar1::rows() that name
// it as parent, in row order, so neither opening nor a new window adds duplicates.
TEST_F(Shell, EveryMenuHoldsExactlyItsRowsAlsoAfterItWasOpened)
{
    QList<QMenu*> menus = MenuBar1::instance().menus();
    menus.append(MenuBar1::instance().item("FileNewExport")->menu());
    // Open each menu as the user would; a menu's popup is a window of its own.
    for (QMenu* menu : menus) {
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        menu->hide();
    }
    // The second window takes up the shared menus again, which is where rows could be added twice.
    app->newImportWindow();
    QCoreApplication::processEvents();

    for (QMenu* menu : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        QStringList expected;
        for (const MenuBar1::Row& row : MenuBar1::rows()) {
            if (row.parent && menu->objectName() == QLatin1String(row.parent))
                expected.append(QString::fromLatin1(row.name));
        }
        QStringList shown;
        for (QAction* action : menu->actions())
            shown.append(action->objectName());
        EXPECT_EQ(shown, expected);
    }
}

// A plain window receives the actions that carry shortcuts, so Ctrl+Q and Ctrl+C work without a
// menu bar. FileNewImport, which has no shortcut, is not added.
TEST_F(Shell, MenuShortcutsWorkFromAWindowWithoutAMenuBar)
{
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.actions().contains(MenuBar1::instance().item("FileQuit")));
    EXPECT_TRUE(window.actions().contains(MenuBar1::instance().item("EditCopy")));
    EXPECT_FALSE(window.actions().contains(MenuBar1::instance().item("FileNewImport")));
}

// The application icon, drawn at the logo's size, must match the logo. Each import window must use
// that very icon, which is compared by cacheKey.
TEST_F(Shell, WindowsShowTheProgramsLogoAsTheirIcon)
{
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage logo = ProjectPictures::icon().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = icon.pixmap(logo.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.size(), logo.size());
    // The logo's own pixels, where its mask lets them show.
    const QPoint centre(logo.width() / 2, logo.height() / 2);
    // Only the centre is compared, because the mask can change the pixels near the edges.
    EXPECT_EQ(shown.pixelColor(centre).rgb(), logo.pixelColor(centre).rgb());
    EXPECT_EQ(openImportWindows().first()->windowIcon().cacheKey(), icon.cacheKey());
}

// Two triggers added to the window from startUp make three. Each has its own engine and its own
// menu bar object.
TEST_F(Shell, NewImportOpensAFurtherWindowWithItsOwnEngine)
{
    MenuBar1::instance().item("FileNewImport")->trigger();
    MenuBar1::instance().item("FileNewImport")->trigger();
    const QList<ImportWindow*> windows = openImportWindows();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_NE(&windows[0]->engine(), &windows[1]->engine());
    EXPECT_NE(&windows[1]->engine(), &windows[2]->engine());
    EXPECT_NE(windows[0]->menuBar(), windows[1]->menuBar());
}

// For each command, a second trigger reuses the shown window. Closing it and flushing deferred
// deletions destroys it, which the QPointer shows as null, and a third trigger then makes a fresh
// one.
TEST_F(Shell, EachExportCommandShowsItsWindowsSingleInstance)
{
    const struct
    {
        const char* command;
        const char* window;
    } cases[] = {
        { "NewExportAsCSV", "CSVExportWindow" },
        { "NewExportAcCSVforPlaxo", "PlaxoExportWindow" },
        { "NewExportForWEB", "WebDeExportWindow" },
        { "NewExportAsCSVforGMX", "GMXExportWindow" },
        { "NewExportAsTSVforYahooMail", "YahooExportWindow" },
        { "NewExportAsExcelFile", "ExcelExportWindow" },
    };
    const auto shown = shownWindows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* command = MenuBar1::instance().item(c.command);
        command->trigger();
        ASSERT_EQ(shown(c.window).size(), 1);
        QPointer<QWidget> first = shown(c.window).first();
        command->trigger();
        EXPECT_EQ(shown(c.window), QList<QWidget*> { first.data() });

        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        command->trigger();
        EXPECT_EQ(shown(c.window).size(), 1) << "a fresh window after the last one closed";
    }
}

// Ctrl+W acts only on the active window. Pressed on the window behind, it does nothing. Pressed on
// the front one, that window is either deleted or hidden.
TEST_F(Shell, CtrlWClosesOnlyTheFrontWindow)
{
    ImportWindow* first = openImportWindows().first();
    ImportWindow* second = app->newImportWindow();
    QApplication::setActiveWindow(second);
    QCoreApplication::processEvents();

    pressCtrlW(first); // behind the other one: nothing happens
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    QPointer<ImportWindow> front = second;
    pressCtrlW(second);
    EXPECT_TRUE(front.isNull() || !front->isVisible());
    EXPECT_TRUE(first->isVisible());
}

// Every other key combination must go unhandled and leave the window open. A receiver that is not
// a widget is refused even for Ctrl+W.
TEST_F(Shell, OtherKeysInAWindowAreLeftToTheWindow)
{
    ImportWindow* window = openImportWindows().first();
    QApplication::setActiveWindow(window);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = { { Qt::Key_W, Qt::NoModifier }, { Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier },
        { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_M, Qt::ControlModifier },
        { Qt::Key_Backspace, Qt::NoModifier }, { Qt::Key_Delete, Qt::NoModifier } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_FALSE(QuStandardEvent::HandleStandardEvent(window, &press));
        EXPECT_TRUE(window->isVisible());
    }
    QObject notAWidget;
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(QuStandardEvent::HandleStandardEvent(&notAWidget, &ctrlW));
}

// The active window stays on top as a tool window, yet the front-window lookup skips it and
// returns the import window behind.
TEST_F(Shell, AGlobalFloatingWindowInFrontIsPassedOver)
{
    ImportWindow* window = openImportWindows().first();
    QWidget floater(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    floater.show();
    QApplication::setActiveWindow(&floater);
    QCoreApplication::processEvents();
    EXPECT_EQ(QuStandardEvent::GetFrontWindowSkippingGlobalFloaters(), window);
}

// Ctrl+A selects all. From position 3, Ctrl+Shift+Right selects the seven letters to the end and
// Ctrl+Shift+Left the first three. Ctrl+X cuts those three to the clipboard. With the clipboard
// empty, Ctrl+V is handled but changes nothing. Ctrl+Q is not an edit command and goes unhandled.
TEST_F(Shell, EditFieldCommandsOfTheFrontWindow)
{
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("abcdefghij"), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();

    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QKeyEvent press(QEvent::KeyPress, k, m);
        return QuStandardEvent::HandleStandardEvent(field, &press);
    };
    EXPECT_TRUE(key(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(field->selectedText(), QStringLiteral("abcdefghij"));

    field->setCursorPosition(3);
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(field->selectedText(), QStringLiteral("defghij"));

    field->setCursorPosition(3);
    EXPECT_TRUE(key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(field->selectedText(), QStringLiteral("abc"));

    EXPECT_TRUE(key(Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(field->text(), QStringLiteral("defghij"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));

    QApplication::clipboard()->clear();
    EXPECT_TRUE(key(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(field->text(), QStringLiteral("defghij"));

    EXPECT_FALSE(key(Qt::Key_Q, Qt::ControlModifier));
}

// After start-up, the preferences file exists and the log manager starts disabled and empty.
// GetAppIcon returns the same 80 by 80 pixmap each time, with a mask of the same size.
TEST_F(Shell, OpenEventCreatesPreferencesLogManagerAndLogo)
{
    ASSERT_NE(app->GetPreferences(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(QuPreferences::filePath()));
    ASSERT_NE(app->GetLogManager(), nullptr);
    EXPECT_FALSE(app->GetLogManager()->IsEnabled());
    EXPECT_EQ(app->GetLogManager()->GetLogMessageCount(), 0);

    const QPixmap* logo = app->GetAppIcon();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo, app->GetAppIcon());
    EXPECT_EQ(logo->size(), QSize(80, 80));
    EXPECT_EQ(logo->mask().size(), QSize(80, 80));
}

// While the recorder's openUrl succeeds, each help command opens an https address and shows no
// message. Once openUrl fails, each command shows one message whose copyable text is the display
// form of an address. The commands run in the same order, so message i matches the first round's
// address i.
TEST_F(Shell, HelpCommandsOpenTheirPagesOverHttps)
{
    for (const char* name : { "HelpABBrowserAccessWeb", "HelpABIntranetSharingWeb", "HelpWebAnalytics" })
        MenuBar1::instance().item(name)->trigger();
    ASSERT_EQ(ui.openedUrls.size(), 3);
    for (const QUrl& url : ui.openedUrls) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_TRUE(url.isValid());
    }
    EXPECT_TRUE(ui.messages.isEmpty());

    // Without a browser each command says so and offers its address.
    ui.openUrlResult = false;
    for (const char* name : { "HelpABBrowserAccessWeb", "HelpABIntranetSharingWeb", "HelpWebAnalytics" })
        MenuBar1::instance().item(name)->trigger();
    ASSERT_EQ(ui.messages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui.messages[i].copyable, ui.openedUrls[i].toDisplayString());
}

TEST_F(Shell, TellsWhetherAPreviewWindowIsOpen)
{
    EXPECT_FALSE(app->IsWindowOpen(1));
    EXPECT_FALSE(app->IsWindowOpen(0));
}

// The error icon accessor returns the same 18 by 18 pixmap each time. It carries transparency, and
// its top-left pixel is not fully opaque. The other pictures must load, and the hand cursors keep
// Qt's shapes.
TEST(ProjectPictures, AreSharedAndTheWarningIconIsTransparentWhereWhite)
{
    const QPixmap& first = ProjectPictures::errroIcon();
    EXPECT_EQ(&first, &ProjectPictures::errroIcon());
    EXPECT_EQ(first.size(), QSize(18, 18));
    EXPECT_TRUE(first.hasAlphaChannel() || !first.mask().isNull());
    EXPECT_FALSE(first.toImage().pixelColor(0, 0).alpha() == 255);
    for (const QPixmap* picture : { &ProjectPictures::errorIconMask(), &ProjectPictures::icon(),
             &ProjectPictures::iconMask(), &ProjectPictures::smallC() })
        EXPECT_FALSE(picture->isNull());
    EXPECT_EQ(ProjectPictures::ClosedHand().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(ProjectPictures::OpenHand().shape(), Qt::OpenHandCursor);
}

// endAfterEscapedError, called from a handler inside exec(), must show the error through the UI
// services and end the loop with 1. The child writes the message to stderr and maps 1 to 42, so
// the parent checks both code and text.
TEST(ShellDeathTest, AnErrorEscapingAnEventHandlerEndsWithAMessageAndACleanExit)
{
    EXPECT_EXIT(
        {
            RecordingUiServices ui;
            QTimer::singleShot(0, [] { App::endAfterEscapedError(QStringLiteral("boom")); });
            const int code = QApplication::exec();
            if (!ui.messages.isEmpty())
                std::fputs(ui.messages.first().text.toUtf8().constData(), stderr);
            std::fflush(stderr);
            std::_Exit(code == 1 ? 42 : 43);
        },
        ::testing::ExitedWithCode(42), "unexpected error stopped Contaflux:\n\nboom");
}

// A window closed during its export stays alive, hidden, until the export has ended: the
// command makes a new window rather than bring back the one that is going.
TEST_F(Shell, AnExportCommandAfterAWindowClosedMidExportShowsANewWindowThatStays)
{
    // Fills the book, so the export has many contacts to write while it is held.
    for (int i = 0; i < 16000; ++i) {
        Contact contact;
        contact.firstName = QStringLiteral("First%1").arg(i);
        book->addContact(contact);
    }
    QTemporaryDir files;
    QAction* command = MenuBar1::instance().item("NewExportAsCSV");
    command->trigger();
    ASSERT_EQ(shownWindows("CSVExportWindow").size(), 1);
    QPointer<ExportWindow> closing = qobject_cast<ExportWindow*>(shownWindows("CSVExportWindow").first());
    ASSERT_TRUE(closing);
    // The recorder supplies the file name, so clicking the run button starts the export without a
    // dialog waiting.
    ui.setNextFileName(files.filePath("closed.csv"));
    closing->findChild<QPushButton*>("PushButton1")->click();
    ASSERT_TRUE(closing->isExporting());
    // The worker is held at its progress report until letGo, so the export is still running while
    // the window closes and the command is triggered again.
    WorkerHold hold(closing->progress(), &ExportProgressRelay::reported);
    ASSERT_TRUE(hold.waitUntilHeld());

    // Closing hides the window, but it stays alive and exporting. The command then shows a fresh
    // window with its run button enabled instead of bringing back the closing one.
    closing->close();
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->isExporting());
    command->trigger();
    const QList<QWidget*> shown = shownWindows("CSVExportWindow");
    ASSERT_EQ(shown.size(), 1);
    QPointer<QWidget> fresh = shown.first();
    EXPECT_NE(fresh.data(), closing.data());
    EXPECT_TRUE(fresh->findChild<QPushButton*>("PushButton1")->isEnabled());

    hold.letGo();
    // After the release, each poll flushes deferred deletions until the closed window is
    // destroyed, within 60 s. The fresh window survives, and a further trigger reuses it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&closing] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return closing.isNull();
        },
        60000));
    EXPECT_TRUE(fresh);
    EXPECT_EQ(shownWindows("CSVExportWindow"), QList<QWidget*> { fresh.data() });
    command->trigger();
    EXPECT_EQ(shownWindows("CSVExportWindow"), QList<QWidget*> { fresh.data() });
}

// Two triggers show one update window, whose socket is not running yet. Once it is closed and
// deleted, a trigger makes a new one.
TEST_F(Shell, FindUpdateShowsTheOneUpdateWindowAndAFreshOneAfterClosing)
{
    auto updateWindows = [] {
        QList<CheckVersionWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<CheckVersionWindow*>(widget); window && window->isVisible())
                windows.append(window);
        }
        return windows;
    };
    QAction* findUpdate = MenuBar1::instance().item("AppleCheckVersion");
    EXPECT_TRUE(updateWindows().isEmpty());
    findUpdate->trigger();
    findUpdate->trigger();
    const QList<CheckVersionWindow*> first = updateWindows();
    ASSERT_EQ(first.size(), 1);
    EXPECT_FALSE(first.first()->socket().isRunning());

    QPointer<CheckVersionWindow> closed = first.first();
    closed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    findUpdate->trigger();
    EXPECT_EQ(updateWindows().size(), 1);
}

// The worker reports the error and ends before the loop starts. The report must reach the GUI
// thread, be shown there as exactly one message, and end the loop with 1. Otherwise the 5000 ms
// timer ends the loop with 2, which maps to exit 43.
TEST(ShellDeathTest, AnErrorEscapingOnAnotherThreadIsShownOnTheGuiThread)
{
    EXPECT_EXIT(
        {
            RecordingUiServices ui;
            // Without a hand-over to the GUI thread nothing would end the loop.
            QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });
            std::unique_ptr<QThread> worker(
                QThread::create([] { App::endAfterEscapedError(QStringLiteral("worker boom")); }));
            worker->start();
            worker->wait();
            const int code = QApplication::exec();
            if (!ui.messages.isEmpty())
                std::fputs(ui.messages.first().text.toUtf8().constData(), stderr);
            std::fflush(stderr);
            std::_Exit(code == 1 && ui.messages.size() == 1 ? 42 : 43);
        },
        ::testing::ExitedWithCode(42), "unexpected error stopped Contaflux:\n\nworker boom");
}

// An import of 2000 one-field records is started and held after its first progress. Ending the
// program then must hide the window while its progress window stays up, and exec() must return 0
// only once the window is gone. The folder must gain exactly the records counted before the end,
// and no message may be shown.
TEST_F(Shell, AnImportCutShortByQuittingOrClosingTheLastWindowEndsBeforeTheProgramDoes)
{
    const struct
    {
        const char* how;
        std::function<void(ImportWindow*)> end;
    } cases[] = {
        { "Quit, and Quit again while the job ends",
            [](ImportWindow*) {
                QAction* quit = MenuBar1::instance().item("FileQuit");
                quit->trigger();
                quit->trigger();
            } },
        { "the last window closed", [](ImportWindow* window) { window->close(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Counts through a separate AddressBook on the book's folder, both before and after.
        const int before = AddressBook(book->folderPath()).contactCount();
        // value(0) is null once the previous case's window is gone, and a new window is made then.
        QPointer<ImportWindow> window = openImportWindows().value(0);
        if (!window)
            window = app->newImportWindow();
        QList<QuStringListRef> records;
        for (int i = 0; i < 2000; ++i) {
            auto record = QuStringListRef::create();
            record->Append(QStringLiteral("Last%1").arg(i));
            records.append(record);
        }
        window->engine().AddDataSamplesAndHeader(records, {});
        auto* lastName = window->control<QComboBox>("LastNameDetail");
        // Selects the entry whose data is 0. Each record has just that one field.
        lastName->setCurrentIndex(lastName->findData(0));
        WorkerHold hold(&window->engine(), &QuABImporter::importProgressChanged);
        window->control<QAbstractButton>("RunImportButton")->click();
        ASSERT_TRUE(hold.waitUntilHeld());
        QPointer<ImportProgressWindow> progress;
        // Reads the progress window's success count. It is called only after the progress window
        // has been found.
        auto processed = [&progress] {
            return progress->findChild<QLabel*>(QStringLiteral("SuccessCountField"))->text().toInt();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            progress = window->findChild<ImportProgressWindow*>();
            return progress && progress->isVisible() && processed() > 0;
        }));
        const int made = processed();

        bool windowHidden = false;
        bool progressShown = false;
        // The end runs on the first turn of exec(). The window and progress states are taken right
        // after it, before the job is released, and only then is the hold let go, so the job ends
        // while the loop runs.
        QTimer::singleShot(0, [&] {
            c.end(window);
            windowHidden = window && window->isHidden();
            progressShown = progress && progress->isVisible();
            hold.letGo();
        });
        // A 60 s guard ends the loop with 99, which fails the exec() check instead of letting the
        // test hang.
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stop.start(60000);
        EXPECT_EQ(QApplication::exec(), 0);
        // The loop ran on while the job ended, and ended only when the window had gone.
        EXPECT_TRUE(windowHidden);
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(AddressBook(book->folderPath()).contactCount(), before + made);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}
