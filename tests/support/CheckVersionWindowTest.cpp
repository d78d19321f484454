/*
 * Drives the update-check window against a CannedHttpServer. It checks the window's initial look,
 * each outcome of a check, which lower buttons are enabled, the layout after a resize and how a
 * long message is shortened. The fixture opens a window aimed at the server's address, looks up
 * its controls by object name and keeps pointers to them; pressCheck clicks Check and waits for
 * the socket's Finished signal. Each test sets the server's reply before pressing, because the
 * server reads its mode only when a request arrives. ui collects the addresses the window opens
 * and the messages it shows, and its openUrlResult decides whether opening succeeds.
 */
#include "support/CheckVersionWindow.h"
#include "CannedHttpServer.h"
#include "RecordingUiServices.h"
#include "VersionFileFixtures.h"
#include "base/AppVersion.h"
#include "support/ElidingLabel.h"
#include "support/MacPADVersionCheckSocket.h"
#include "widgets/BusyIndicator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Upper bound for waiting on Finished; a spy's wait returns as soon as the signal comes, so normal
// runs take far less.
constexpr int WaitMs = 20000;
// Long enough for any answer on a busy machine; a silent server gets a short one.
constexpr std::chrono::milliseconds Patient = 10s;

class CheckVersionWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creating the window before any test picks a reply is fine, since the server decides its
        // reply only when a request head completes.
        window = new CheckVersionWindow(server.url());
        window->socket().setTimeout(Patient);
        window->show();
        // Object names are what ties these tests to the window; a renamed control is reported by
        // child() under its old name.
        check = child<QPushButton>("PushButton1");
        download = child<QPushButton>("OpenDownloadButton");
        infoPage = child<QPushButton>("OpenInfoPageButton");
        message = child<ElidingLabel>("MessageField");
        newestVersion = child<QLineEdit>("VersionText");
        details = child<QPlainTextEdit>("ReleaseNotesField");
        busy = child<BusyIndicator>("ProgressIndicator");
    }
    void TearDown() override
    {
        delete window;
        // Flushes objects scheduled with deleteLater, so none of them outlives this test and its
        // server.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T> T* child(const char* name)
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, so the test reports the missing name and goes on with a null
        // pointer.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    /// Presses "Check" and waits for its outcome; false when none arrived.
    bool pressCheck()
    {
        QSignalSpy finished(&window->socket(), &MacPADVersionCheckSocket::Finished);
        check->click();
        // Checked right after the click, before any event runs, so the indicator must already show
        // while the check is pending.
        EXPECT_TRUE(busy->isVisible());
        // The spy is read first because Finished may already have fired during click(); wait only
        // catches a later signal and would otherwise block for WaitMs.
        return !finished.isEmpty() || finished.wait(WaitMs);
    }

    void expectLowerButtons(bool downloadEnabled, bool infoPageEnabled)
    {
        EXPECT_EQ(download->isEnabled(), downloadEnabled);
        EXPECT_EQ(infoPage->isEnabled(), infoPageEnabled);
    }

    RecordingUiServices ui;
    CannedHttpServer server;
    CheckVersionWindow* window = nullptr;
    QPushButton* check = nullptr;
    QPushButton* download = nullptr;
    QPushButton* infoPage = nullptr;
    ElidingLabel* message = nullptr;
    QLineEdit* newestVersion = nullptr;
    QPlainTextEdit* details = nullptr;
    BusyIndicator* busy = nullptr;
};

} // namespace

TEST_F(CheckVersionWindowTest, OpensWithTheInstalledVersionAndChecksNothingByItself)
{
    EXPECT_EQ(window->windowTitle(), "Find Update");
    EXPECT_EQ(child<QLabel>("VersionField")->text(),
        QStringLiteral("%1.%2.%3")
            .arg(AppVersion::MajorVersion)
            .arg(AppVersion::MinorVersion)
            .arg(AppVersion::BugVersion));
    EXPECT_EQ(child<QLabel>("StaticText5")->text(), "Installed version");
    EXPECT_EQ(child<QLabel>("StaticText1")->text(), "Newest Version");
    EXPECT_EQ(child<QLabel>("StaticText2")->text(), "Details");
    EXPECT_EQ(check->text(), "Check");
    EXPECT_EQ(
        check->toolTip(), "Check for updates.\n\nThis operation requires an active internet connection.");
    EXPECT_EQ(download->text(), "Download Archive");
    EXPECT_EQ(infoPage->text(), "Open Product Page");
    // The message and version fields start as a single space, not as empty text.
    EXPECT_EQ(message->fullText(), " ");
    EXPECT_EQ(newestVersion->text(), " ");
    EXPECT_TRUE(newestVersion->isReadOnly());
    EXPECT_TRUE(details->isReadOnly());
    EXPECT_TRUE(details->toPlainText().isEmpty());
    EXPECT_FALSE(busy->isVisible());
    expectLowerButtons(false, false);
    // Both Check and Download Archive start flagged as default; what Return does follows from
    // which of them is enabled.
    EXPECT_TRUE(check->isDefault());
    EXPECT_TRUE(download->isDefault());
    EXPECT_GE(window->width(), 429);
    EXPECT_GE(window->height(), 326);

    // Gives the window time to start a check on its own; the server must see no connection.
    QTest::qWait(100);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(CheckVersionWindowTest, ShowsEveryOutcome)
{
    // Cases run in order on one window. The first fails before any version file has been read, so
    // both lower buttons stay disabled; the identical failure in "closed" comes after successful
    // reads and leaves them enabled.
    const struct
    {
        const char* name;
        std::function<void(CannedHttpServer&)> serve;
        const char* message;
        const char* version;
        const char* notes;
        bool buttons;
        // Only the silent case shortens this, to 200 ms, so its time-out error arrives quickly.
        std::chrono::milliseconds timeout = Patient;
    } cases[] = {
        { "failure before any file", [](CannedHttpServer& s) { s.closeWithoutAnswer(); },
            "Socket error 2: Connection closed by the server", "", "", false },
        { "new version",
            [](CannedHttpServer& s) {
                // The notes are escaped inside the XML and must come back unescaped as
                // <b>Faster</b>, and the version 2.0B1 is expected as 2.0b1.
                s.answer(200, "OK", versionFile("2.0B1", "&lt;b&gt;Faster&lt;/b&gt;"));
            },
            "New version found", "2.0b1", "<b>Faster</b>", true },
        { "no new version", [](CannedHttpServer& s) { s.answer(200, "OK", versionFile("1.0", "Old")); },
            "No new version", "1.0", "Old", true },
        // Failures keep the addresses of the last file that was read.
        { "404", [](CannedHttpServer& s) { s.answer(404, "Not Found", versionFile("9.0")); },
            "404 error returned from server", "", "", true },
        { "500 with HTML", [](CannedHttpServer& s) { s.answer(500, "Error", "<html></html>", "text/html"); },
            "File was not valid XML", "", "", true },
        { "byte-order mark",
            [](CannedHttpServer& s) { s.answer(200, "OK", "\xEF\xBB\xBF" + versionFile("3.0")); },
            "New version found", "3.0", "Faster export.", true },
        { "no closing tag",
            [](CannedHttpServer& s) { s.answer(200, "OK", "<?xml?><key>productVersion</key><string>3"); },
            "The closing tag for the version string was not found", "", "", true },
        { "closed", [](CannedHttpServer& s) { s.closeWithoutAnswer(); },
            "Socket error 2: Connection closed by the server", "", "", true },
        { "silence", [](CannedHttpServer& s) { s.stayQuiet(); }, "Socket error 4: Timed out", "", "", true,
            200ms },
        { "20 MB body",
            [](CannedHttpServer& s) {
                QByteArray body = versionFile("4.0");
                // Adds 20 * 1024 * 1024 = 20971520 newline bytes after the file; the expected
                // outcome matches a short file, so the trailing bulk must not change the result.
                body.append(20 * 1024 * 1024, '\n');
                s.answer(200, "OK", body);
            },
            "New version found", "4.0", "Faster export.", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server);
        // Overwrites the timeout on every pass, so the silent case's 200 ms does not carry over to
        // later cases.
        window->socket().setTimeout(c.timeout);
        // Stops at the first case that gets no outcome, since the fields would otherwise still
        // hold an earlier case's values.
        ASSERT_TRUE(pressCheck());
        EXPECT_EQ(message->fullText(), QString::fromUtf8(c.message));
        EXPECT_EQ(newestVersion->text(), QString::fromUtf8(c.version));
        EXPECT_EQ(details->toPlainText(), QString::fromUtf8(c.notes));
        EXPECT_FALSE(busy->isVisible());
        // After any outcome Check has lost its default flag and Download Archive keeps it, so
        // Return then aims at the download.
        EXPECT_FALSE(check->isDefault());
        EXPECT_TRUE(download->isDefault());
        expectLowerButtons(c.buttons, c.buttons);
    }
}

TEST_F(CheckVersionWindowTest, RefusedPortShowsASocketError)
{
    // A separate window is needed because the fixture's window points at the running server; this
    // address names a port that was just released.
    auto* refused = new CheckVersionWindow(CannedHttpServer::refusedUrl());
    QSignalSpy finished(&refused->socket(), &MacPADVersionCheckSocket::Finished);
    refused->findChild<QPushButton*>("PushButton1")->click();
    ASSERT_TRUE(finished.wait(WaitMs));
    EXPECT_EQ(
        refused->findChild<ElidingLabel*>("MessageField")->fullText(), "Socket error 1: Connection refused");
    // No fixture member owns this window, so the test deletes it itself.
    delete refused;
}

TEST_F(CheckVersionWindowTest, OpensOnlyTheFirstDownloadAddressAndTheProductPage)
{
    // Three download addresses are offered; only the first, the tar.gz, may be opened.
    server.answer(200, "OK",
        versionFile("2.0", "Notes", "https://www.example.org/contaflux/",
            { "https://www.example.org/a.tar.gz", "https://www.example.org/b.zip",
                "https://www.example.org/c" }));
    ASSERT_TRUE(pressCheck());
    download->click();
    infoPage->click();
    // The order follows the clicks: download first, product page second.
    EXPECT_EQ(ui.openedUrls,
        QList<QUrl>(
            { QUrl("https://www.example.org/a.tar.gz"), QUrl("https://www.example.org/contaflux/") }));
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(ui.messages.isEmpty());

    // Without a browser each button says so and offers its address.
    ui.openUrlResult = false;
    download->click();
    infoPage->click();
    // With opening made to fail, each click must show one message whose copyable text is the
    // address it could not open.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].copyable, QStringLiteral("https://www.example.org/a.tar.gz"));
    EXPECT_EQ(ui.messages[1].copyable, QStringLiteral("https://www.example.org/contaflux/"));
}

TEST_F(CheckVersionWindowTest, EnablesEachButtonOnlyForAWebAddress)
{
    // A button is enabled only for an http or https address with a host; file, javascript, smb and
    // host-less forms leave it disabled.
    const struct
    {
        const char* name;
        QByteArray page;
        QList<QByteArray> downloads;
        bool infoPageEnabled;
        bool downloadEnabled;
    } cases[] = {
        { "none", QByteArray(), {}, false, false },
        { "page only", "https://www.example.org/", {}, true, false },
        { "download only", QByteArray(), { "http://www.example.org/a.tar.gz" }, false, true },
        { "local file", "file:///etc/passwd", { "file:///home/user/.ssh/id_rsa" }, false, false },
        { "other schemes", "javascript:alert(1)", { "smb://server/share/setup" }, false, false },
        { "no host", "https:///contaflux", { "http:/a.tar.gz" }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(200, "OK", versionFile("2.0", "Notes", c.page, c.downloads));
        ASSERT_TRUE(pressCheck());
        EXPECT_EQ(message->fullText(), "New version found");
        expectLowerButtons(c.downloadEnabled, c.infoPageEnabled);
        // Disabled buttons ignore click(), so these clicks may open only addresses the window
        // accepted.
        download->click();
        infoPage->click();
    }
    // Across all cases, whatever was opened must be a web address.
    for (const QUrl& url : ui.openedUrls) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https");
    }
}

TEST_F(CheckVersionWindowTest, LongReleaseNotesScroll)
{
    QByteArray notes;
    // Sixty lines of notes, expected to be taller than the details field.
    for (int i = 1; i <= 60; ++i)
        notes += "Change number " + QByteArray::number(i) + " of this release.\n";
    server.answer(200, "OK", versionFile("2.0", notes));
    ASSERT_TRUE(pressCheck());
    // Lets the layout process the new text, so the scroll bar's visibility and range are current.
    QCoreApplication::processEvents();
    EXPECT_TRUE(details->verticalScrollBar()->isVisible());
    EXPECT_GT(details->verticalScrollBar()->maximum(), 0);
}

TEST_F(CheckVersionWindowTest, ShowsServerTextAsPlainText)
{
    // The escaped entities decode to markup, which must appear as literal characters, not
    // rendered.
    server.answer(
        200, "OK", versionFile("&lt;b&gt;2.0&lt;/b&gt;", "&lt;a href=&quot;x&quot;&gt;link&lt;/a&gt;"));
    ASSERT_TRUE(pressCheck());
    EXPECT_EQ(newestVersion->text(), "<b>2.0</b>");
    EXPECT_EQ(details->toPlainText(), "<a href=\"x\">link</a>");
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
}

TEST_F(CheckVersionWindowTest, ACheckPressedWhileOneRunsReplacesIt)
{
    // The first check gets no reply and a 1 s time-out; a second press, made after the server
    // switches to answering, must replace it.
    server.stayQuiet();
    window->socket().setTimeout(1s);
    QSignalSpy finished(&window->socket(), &MacPADVersionCheckSocket::Finished);
    check->click();
    // Waits until the first request has reached the server, so the second press really happens
    // while the first check is pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestHeads().size() == 1; }, WaitMs));
    server.answer(200, "OK", versionFile("2.0"));
    check->click();
    ASSERT_TRUE(finished.wait(WaitMs));
    // The first check would have timed out by now; if it were still running, a second Finished
    // would be counted.
    QTest::qWait(1100); // past the first check's time-out
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(message->fullText(), "New version found");
    EXPECT_FALSE(busy->isVisible());
}

TEST_F(CheckVersionWindowTest, ReturnPressesTheEnabledDefaultButton)
{
    server.answer(200, "OK", versionFile("2.0"));
    QSignalSpy finished(&window->socket(), &MacPADVersionCheckSocket::Finished);
    // Return reaches a default button only in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Check is default and enabled while Download Archive is disabled, so this first Return starts
    // a check.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(WaitMs));
    // Now only "Download Archive" is flagged as default.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(finished.size(), 1);
    // The second Return opened the download address of the version 2.0 file rather than starting
    // another check.
    EXPECT_EQ(ui.openedUrls, QList<QUrl>({ QUrl("https://www.example.org/contaflux-2.0.tar.gz") }));
}

TEST_F(CheckVersionWindowTest, ControlsKeepTheirDistanceToTheirAnchoredEdges)
{
    window->resize(628, 409); // 200 wider and 100 higher than laid out
    const struct
    {
        const char* name;
        QRect rect;
    } cases[] = {
        { "ReleaseNotesField", { 138, 92, 464, 249 } },
        { "PushButton1", { 534, 14, 69, 20 } },
        { "VersionText", { 138, 60, 464, 20 } },
        { "OpenDownloadButton", { 287, 369, 152, 20 } },
        { "OpenInfoPageButton", { 451, 369, 152, 20 } },
        { "Separator2", { 9, 353, 600, 4 } },
        { "StaticText5", { 26, 14, 100, 20 } },
        { "ProgressIndicator", { 14, 369, 16, 16 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(child<QWidget>(c.name)->geometry(), c.rect);
    }
    // The message keeps its right edge and starts after the installed version.
    EXPECT_EQ(message->geometry().right(), 160 + 362 - 1);
    EXPECT_GT(message->geometry().left(), child<QLabel>("VersionField")->geometry().right());
}

TEST_F(CheckVersionWindowTest, CutsNoLabel)
{
    // Every label except the message must be at least as wide as its size hint, so none clips its
    // text.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label == message)
            continue; // shortened on purpose, see below
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_LE(label->sizeHint().width(), label->width());
    }
}

TEST_F(CheckVersionWindowTest, ALongMessageIsShortenedWithTheWholeTextAsToolTip)
{
    // An integer where a string is expected gives an error message that is wider than the label at
    // the window's starting size, as the ASSERT below confirms.
    server.answer(200, "OK", "<?xml?><key>productVersion</key><integer>3</integer>");
    ASSERT_TRUE(pressCheck());
    const QString whole = QStringLiteral("string key after productVersion tag was not found");
    EXPECT_EQ(message->fullText(), whole);
    ASSERT_GT(message->fontMetrics().horizontalAdvance(whole), message->width());
    // U+2026 is the ellipsis character that marks the cut.
    EXPECT_TRUE(message->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(message->toolTip(), whole);

    // Wide enough, it shows whole and needs no tool tip.
    window->resize(800, window->height());
    EXPECT_EQ(message->text(), whole);
    EXPECT_TRUE(message->toolTip().isEmpty());
}
