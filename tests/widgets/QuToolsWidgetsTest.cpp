/*
 * Tests the QuTools parts that need widgets. A failed assertion shows a critical box and aborts.
 * The system profile reports whether a menu bar exists. A window's position is saved to and
 * restored from QuPreferences under a key built from a prefix and a postfix. A missing preferences
 * folder shows a single warning box. TempXdgDirs gives each test its own configuration location.
 */
#include "widgets/QuToolsWidgets.h"
#include "base/QuTools.h"

#include "RecordingUiServices.h"
#include "TempXdgDirs.h"

#include <QFile>

#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Shows each box on stderr, so a death test can see it.
class StderrUiServices : public RecordingUiServices
{
public:
    // Prints the icon number and text without a newline, so the death test's pattern can match the
    // end of stderr. The call is then recorded as usual.
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override
    {
        std::fprintf(stderr, "BOX %d [%s]", int(icon), text.toUtf8().constData());
        return RecordingUiServices::message(parent, icon, title, text, buttons, defaultButton);
    }
};

void failWithInstalledBox()
{
    StderrUiServices services;
    // Sends failed assertions to the message box through the UI services.
    QuTools::installFatalMessageBox();
    // The two texts appear joined by a blank line in the box's text.
    QuTools::Assert(false, QStringLiteral("broken"), QStringLiteral("second"));
}

} // namespace

TEST(QuToolsWidgetsDeathTest, FailedAssertionShowsACriticalBoxThroughUiServices)
{
    // Exit code 134 is 128 plus SIGABRT, the code a process gets when it aborts.
    EXPECT_EXIT(failWithInstalledBox(), ::testing::ExitedWithCode(134),
        QStringLiteral("BOX %1 \\[broken\n\nsecond\\]$").arg(int(QMessageBox::Critical)).toStdString());
}

TEST(QuToolsWidgets, SystemProfileTellsWhetherAMenuBarExists)
{
    // Reports Undefined before any menu bar exists and again once the window holding one is gone.
    EXPECT_TRUE(QuTools::FillSystemData().contains(QStringLiteral("\nMenu Bar : Undefined\n")));
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        const QString text = QuTools::FillSystemData();
        EXPECT_TRUE(text.contains(QStringLiteral("\nMenu Bar : Defined\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nHas GUI : Yes\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nRuntime Mode : Qt ")));
    }
    EXPECT_TRUE(QuTools::FillSystemData().contains(QStringLiteral("\nMenu Bar : Undefined\n")));
}

namespace {

// The key that saving under the postfix "KeepMeInformed" writes to.
const QString keepMeInformedKey = QStringLiteral("Pinmark_WindowPositionPrefix_KeepMeInformed");

} // namespace

TEST(QuToolsWindowPosition, AWindowComesBackWhereItWasInTheNextRun)
{
    TempXdgDirs xdg;
    {
        QuPreferences store;
        QWidget window;
        window.resize(200, 120);
        window.move(300, 200);
        QuTools::SaveWindowPositionBasedOnPostfix(&window, QStringLiteral("KeepMeInformed"), &store);
        // The position is stored as the text "x,y".
        EXPECT_EQ(store.GetProperty(keepMeInformedKey), XmlValue("300,200"));
    }
    // A new QuPreferences in the same temporary directories reads what the first one saved, as a
    // later run would.
    QuPreferences nextRun;
    QWidget window;
    window.resize(200, 120);
    window.move(10, 10);
    QuTools::SetWindowPositionBasedOnPostfix(&window, QStringLiteral("KeepMeInformed"), &nextRun);
    EXPECT_EQ(window.pos(), QPoint(300, 200));
}

// A zero coordinate, malformed text or a position no screen shows leaves the window where it was.
// A negative coordinate is kept when the window stays on a screen, as -40,60 does.
TEST(QuToolsWindowPosition, RestoresOnlyNonZeroPositionsThatAScreenShows)
{
    TempXdgDirs xdg;
    QuPreferences store;
    const struct
    {
        const char* stored;
        QPoint expected;
    } cases[] = {
        { "120,88", { 120, 88 } },
        { "-40,60", { -40, 60 } },
        { "0,88", { 10, 10 } },
        { "120,0", { 10, 10 } },
        { "120", { 10, 10 } },
        { "abc,def", { 10, 10 } },
        { "5000,4000", { 10, 10 } },
        { "-900,60", { 10, 10 } },
        { "100,-500", { 10, 10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetProperty(keepMeInformedKey, QString::fromLatin1(c.stored));
        QWidget window;
        window.resize(200, 120);
        window.move(10, 10);
        QuTools::SetWindowPositionBasedOnPostfix(&window, QStringLiteral("KeepMeInformed"), &store);
        EXPECT_EQ(window.pos(), c.expected);
    }

    // An unknown postfix, a null store and a null window all leave the window where it was.
    QWidget untouched;
    untouched.move(10, 10);
    QuTools::SetWindowPositionBasedOnPostfix(&untouched, QStringLiteral("NeverSaved"), &store);
    QuTools::SetWindowPositionBasedOnPostfix(&untouched, QStringLiteral("KeepMeInformed"), nullptr);
    QuTools::SetWindowPositionBasedOnPostfix(nullptr, QStringLiteral("KeepMeInformed"), &store);
    QuTools::SaveWindowPositionBasedOnPostfix(nullptr, QStringLiteral("KeepMeInformed"), &store);
    EXPECT_EQ(untouched.pos(), QPoint(10, 10));
}

TEST(QuToolsWindowPosition, MovingAWindowWithoutAPreferencesFolderShowsOneBox)
{
    TempXdgDirs xdg;
    // A plain file where the configuration folder would go, so the folder cannot be made.
    QFile blocker(xdg.configHome() + QStringLiteral("/contaflux"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecordingUiServices ui;
    // The store is given the box to show when the preferences cannot be written.
    QuPreferences store(QuTools::preferencesFailureBox());
    QWidget window;
    for (int x = 100; x < 150; x += 5) {
        window.move(x, 100);
        QuTools::SaveWindowPositionBasedOnPostfix(&window, QStringLiteral("KeepMeInformed"), &store);
    }
    // The loop saves ten times, yet only one box appears.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).icon, QMessageBox::Warning);
    EXPECT_EQ(ui.messages.at(0).text, QStringLiteral("Sorry, couldn't find your preferences folder"));
}
