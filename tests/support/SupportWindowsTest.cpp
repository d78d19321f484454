/*
 * Exercises the support windows inside the running program, opening them through MenuBar1 commands
 * as a user would. trigger fires a menu item and settles events. only<W> finds the single visible
 * top-level window of a type and flags any second one. The tests pin that each command reuses one
 * instance and that Ctrl+W closes the window in front. They also check the About window's version
 * line, fonts and logo, and that the profile text is made only when its window opens. The last
 * test shows that a core problem report opens the TraceWindow.
 */
#include "RecordingLogSink.h"
#include "RunningProgram.h"
#include "SettleEvents.h"
#include "addressbook/AddressBook.h"
#include "base/BuildVersion.h"
#include "base/ProblemReporter.h"
#include "shell/App.h"
#include "support/AboutWindow.h"
#include "support/CheckVersionWindow.h"
#include "support/KeepMeInformedWindow.h"
#include "support/ProfileWindow.h"
#include "support/TraceWindow.h"
#include "widgets/LaidOutFont.h"
#include "widgets/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The running program: its menu commands open the support windows.
class SupportCommands : public RunningProgram
{
protected:
    // settleEvents lets the window show and become active before the caller inspects it.
    static void trigger(const char* item)
    {
        MenuBar1::instance().item(QLatin1String(item))->trigger();
        settleEvents();
    }
    // Counts visible windows only, since closed or hidden windows can still be listed as top-level
    // widgets. Returns nullptr when none is showing.
    template <class W> static W* only()
    {
        W* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<W*>(widget); window && window->isVisible()) {
                EXPECT_EQ(found, nullptr) << "more than one window";
                found = window;
            }
        }
        return found;
    }

    // Records log lines, so a test can prove that a command wrote nothing.
    RecordingLogSink log;
};

// Opens the window three times. The first opening must make a visible W. The second, after the
// window is minimised, must raise and restore that same window rather than make another. After
// close, the QPointer turning null shows the window was deleted, and a third opening must make a
// new one.
template <class W> void expectOneSharedInstancePerOpening(const char* item)
{
    SCOPED_TRACE(item);
    MenuBar1::instance().item(QLatin1String(item))->trigger();
    settleEvents();
    QPointer<QWidget> first = QApplication::activeWindow();
    ASSERT_NE(qobject_cast<W*>(first.data()), nullptr);
    EXPECT_TRUE(first->isVisible());

    first->showMinimized();
    MenuBar1::instance().item(QLatin1String(item))->trigger();
    settleEvents();
    EXPECT_EQ(QApplication::activeWindow(), first.data());
    EXPECT_FALSE(first->isMinimized());

    first->close();
    settleEvents();
    EXPECT_TRUE(first.isNull());
    MenuBar1::instance().item(QLatin1String(item))->trigger();
    settleEvents();
    EXPECT_NE(qobject_cast<W*>(QApplication::activeWindow()), nullptr);
}

} // namespace

TEST_F(SupportCommands, EachCommandShowsItsWindowsSharedInstance)
{
    expectOneSharedInstancePerOpening<AboutWindow>("AppleAboutContaflux");
    expectOneSharedInstancePerOpening<ProfileWindow>("HelpSystemProfile");
    expectOneSharedInstancePerOpening<KeepMeInformedWindow>("HelpKeepmeInformed");
}

// Covers the check-version window as well, which the shared-instance test does not.
TEST_F(SupportCommands, CtrlWClosesEachSupportWindowInFront)
{
    for (const char* item :
        { "AppleAboutContaflux", "HelpSystemProfile", "HelpKeepmeInformed", "AppleCheckVersion" }) {
        SCOPED_TRACE(item);
        trigger(item);
        QPointer<QWidget> window = QApplication::activeWindow();
        ASSERT_NE(window.data(), nullptr);
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        settleEvents();
        EXPECT_TRUE(window.isNull());
    }
}

// StaticText1 holds the name with a trailing space. StaticText3 and StaticText4 are two-line
// labels set one pixel below LaidOutFont::Pixels.
TEST_F(SupportCommands, AboutShowsTheVersionLineAndTheEnlargedLogo)
{
    trigger("AppleAboutContaflux");
    AboutWindow* window = only<AboutWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Contaflux"));
    EXPECT_EQ(window->findChild<QLabel*>("StaticText1")->text(), QStringLiteral("Contaflux "));
    EXPECT_EQ(window->findChild<QLabel*>("StaticText2")->text(),
        QStringLiteral("v %1.%2 [build %3]")
            .arg(App::MajorVersion())
            .arg(App::MinorVersion())
            .arg(App::NonReleaseVersion()));
    for (const char* name : { "StaticText3", "StaticText4" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window->findChild<QLabel*>(name)->text().count(QLatin1Char('\n')), 1);
        EXPECT_EQ(window->findChild<QLabel*>(name)->font().pixelSize(), LaidOutFont::Pixels - 1);
    }

    const QPixmap logo = window->findChild<QLabel*>("Canvas1")->pixmap();
    // The logo is 85 by 85 pixels. The probes below map back to the icon by 80/85; for example,
    // point (84, 84) reads source (79, 79).
    ASSERT_EQ(logo.size(), QSize(85, 85));
    const QImage image = logo.toImage();
    const QImage original = app->GetAppIcon()->toImage();
    // Transparent where the logo's mask hides it, opaque where it shows.
    for (const QPoint& point : { QPoint(0, 0), QPoint(40, 40), QPoint(84, 84), QPoint(84, 0) }) {
        // Gives the trace one number per point, x times 1000 plus y; for example, (84, 0) gives
        // 84000.
        SCOPED_TRACE(point.x() * 1000 + point.y());
        const QPoint source(point.x() * 80 / 85, point.y() * 80 / 85);
        // Only which side of 127 the alpha lies on is compared, so softened edges from scaling do
        // not fail the test.
        EXPECT_EQ(qAlpha(image.pixel(point)) > 127, qAlpha(original.pixel(source)) > 127);
    }

    // Resizing moves only the canvas's edges; the picture stays as it was made.
    const QRect versionPlace = window->findChild<QLabel*>("StaticText2")->geometry();
    window->resize(400, 300);
    settleEvents();
    // At 400 by 300, the canvas runs from x 108 to 293 and from y 10 to 156.
    EXPECT_EQ(window->findChild<QLabel*>("Canvas1")->geometry(), QRect(108, 10, 185, 146));
    EXPECT_EQ(window->findChild<QLabel*>("StaticText2")->geometry(), versionPlace);
    EXPECT_EQ(window->findChild<QLabel*>("Canvas1")->pixmap().size(), QSize(85, 85));
}

TEST_F(SupportCommands, AboutAndFindUpdateShowTheSameInstalledVersion)
{
    trigger("AppleAboutContaflux");
    trigger("AppleCheckVersion");
    ASSERT_NE(only<AboutWindow>(), nullptr);
    ASSERT_NE(only<CheckVersionWindow>(), nullptr);
    const QString about = only<AboutWindow>()->findChild<QLabel*>("StaticText2")->text();
    const QString update = only<CheckVersionWindow>()->findChild<QLabel*>("VersionField")->text();
    // "v 1.0 [build 1]" beside "1.0.0": the same major and minor number, the about box's build
    // number instead of the update window's bug-fix number.
    const QStringList parts = update.split(QLatin1Char('.'));
    // Exactly three parts are required before parts[2] is read below.
    ASSERT_EQ(parts.size(), 3) << update.toStdString();
    EXPECT_EQ(
        about, QStringLiteral("v %1.%2 [build %3]").arg(parts[0], parts[1]).arg(BuildVersion::BuildNumber));
    EXPECT_EQ(parts[2].toInt(), BuildVersion::Patch);
}

TEST(AboutWindow, VersionLineShowsMajorMinorAndBuild)
{
    const struct
    {
        int major, minor, build;
        const char* line;
    } cases[] = {
        { 1, 1, 3, "v 1.1 [build 3]" },
        { 2, 0, 0, "v 2.0 [build 0]" },
        { 10, 12, 1234, "v 10.12 [build 1234]" },
    };
    // Numbers are written in decimal without padding; for example, 10, 12 and 1234 give v 10.12
    // [build 1234].
    for (const auto& c : cases)
        EXPECT_EQ(AboutWindow::versionLine(c.major, c.minor, c.build), QString::fromLatin1(c.line));
}

TEST(AboutWindow, WithoutTheLogoTheCanvasStaysEmpty)
{
    // With nullptr, the canvas gets no pixmap, but the version line is still filled in and the
    // window still deletes itself on close.
    QPointer<AboutWindow> window = AboutWindow::instance(nullptr);
    EXPECT_TRUE(window->findChild<QLabel*>("Canvas1")->pixmap().isNull());
    EXPECT_FALSE(window->findChild<QLabel*>("StaticText2")->text().isEmpty());
    window->close();
    settleEvents();
    EXPECT_TRUE(window.isNull());
}

// The profile text is made when the window opens. A second trigger on the open window leaves the
// text unchanged, even after 25 new objects would change a freshly made one. Closing and reopening
// the window produces a different text. The command opens no URL and writes no log line.
TEST_F(SupportCommands, ProfileShowsTheTextMadeWhenItOpenedAndSendsNothing)
{
    const qsizetype linesBefore = log.lines().size();
    trigger("HelpSystemProfile");
    ProfileWindow* window = only<ProfileWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("System profile"));
    EXPECT_EQ(window->findChild<QLabel*>("StaticText1")->text(),
        QStringLiteral("In case of problems, please copy the below Text in an email and send it to "
                       "support@quintara.example.org:"));
    auto* field = window->findChild<QPlainTextEdit*>("SysDataField");
    const QString first = field->toPlainText();
    EXPECT_TRUE(first.contains(QStringLiteral("\nHas GUI : Yes\n")));
    EXPECT_TRUE(field->isReadOnly());

    // The profile counts the program's objects: more of them change the text made afresh.
    auto extra = std::make_unique<QWidget>();
    // The objects are children of extra, so they are deleted with it at the end of the test.
    for (int i = 0; i < 25; ++i)
        new QObject(extra.get());
    trigger("HelpSystemProfile");
    EXPECT_EQ(only<ProfileWindow>(), window);
    EXPECT_EQ(field->toPlainText(), first);

    window->close();
    settleEvents();
    trigger("HelpSystemProfile");
    ASSERT_NE(only<ProfileWindow>(), nullptr);
    EXPECT_NE(only<ProfileWindow>()->findChild<QPlainTextEdit*>("SysDataField")->toPlainText(), first);

    EXPECT_TRUE(ui.openedUrls.isEmpty());
    EXPECT_EQ(log.lines().size(), linesBefore);
}

TEST_F(SupportCommands, CoreReportsOpenTheProblemReportWindow)
{
    // The report reaches the window once events settle, and the explanation label shows the
    // location text passed in.
    ProblemReporter::reportOutOfMemory(QStringLiteral("Location P/C"));
    settleEvents();
    TraceWindow* window = TraceWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>("ExplanationField")->text(), QStringLiteral("Location P/C"));
}
