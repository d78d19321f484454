/*
 * Drives MacPADVersionCheckSocket against a local CannedHttpServer that serves one scripted answer
 * per check. Each test pins the integer that Finished reports, together with ErrorMessage and the
 * parsed values. The fixture's check helper starts a check and waits for Finished. It then waits a
 * little longer to prove that no second outcome follows and that the socket has stopped running.
 * Tests script the server first and then call check; the table-driven test reuses one server and
 * one socket for every row. Codes pair with messages: 5 a newer version, 0 none, 3 and 4 unusable
 * files, 2 socket errors, 1 bad arguments.
 */
#include "support/MacPADVersionCheckSocket.h"
#include "CannedHttpServer.h"
#include "VersionFileFixtures.h"
#include "base/AppVersion.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Upper bound for the spy's wait and for qWaitFor. It is kept above Patient (10 s), so a time-out
// inside the socket still arrives as an outcome rather than as -1.
constexpr int WaitMs = 20000;
// Long enough for any answer on a busy machine; a silent server gets a short one.
constexpr std::chrono::milliseconds Patient = 10s;
constexpr std::chrono::milliseconds Impatient = 200ms;

class VersionCheckSocket : public ::testing::Test
{
protected:
    // Every test starts from the patient time-out. Rows and tests that want another one set it
    // after SetUp.
    void SetUp() override { socket.setTimeout(Patient); }

    /// Runs one check and returns its one outcome; -1 when none arrived in time.
    int check(const QString& url, const QString& installed)
    {
        // The spy is made before CheckVersion, so an outcome emitted during the call itself is
        // still counted. Argument failures are emitted that way.
        QSignalSpy finished(&socket, &MacPADVersionCheckSocket::Finished);
        socket.CheckVersion(url, installed);
        // The isEmpty guard matters when Finished already fired synchronously: waiting then would
        // block until WaitMs for a second signal and return false, turning a real outcome into -1.
        if (finished.isEmpty() && !finished.wait(WaitMs))
            return -1;
        // Exactly one outcome: nothing more may follow.
        QTest::qWait(100);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(socket.isRunning());
        // The first argument of the one Finished emission is the outcome code that callers
        // compare.
        return finished.first().first().toInt();
    }

    // Declared before socket, so the socket is destroyed first, while the server it talks to still
    // exists.
    CannedHttpServer server;
    MacPADVersionCheckSocket socket;
};

// Pads head with spaces to exactly 20 * 1024 * 1024 bytes, far beyond MaximumBodySize. Whatever
// head holds stays at the very start of the body.
QByteArray bigBody(const QByteArray& head)
{
    QByteArray body = head;
    body.append(20 * 1024 * 1024 - body.size(), ' ');
    return body;
}

} // namespace

// Runs each scripted answer, in order, through the same socket. The HTTP status alone does not
// decide the outcome: a 500 or 400 carrying a valid file still yields 5. A 404 yields 3 even with
// a valid file, and an HTML body yields 3 whatever its status.
TEST_F(VersionCheckSocket, EndsEveryServerAnswerInOneOutcome)
{
    const struct
    {
        const char* name;
        std::function<void(CannedHttpServer&)> serve;
        int status;
        const char* message;
        // Rows that leave this out keep the patient time-out; only the silence row shortens it.
        std::chrono::milliseconds timeout = Patient;
    } cases[] = {
        { "valid file", [](CannedHttpServer& s) { s.answer(200, "OK", versionFile("2.0")); }, 5,
            "New version found" },
        { "same version", [](CannedHttpServer& s) { s.answer(200, "OK", versionFile("1.0.0")); }, 0,
            "No new version" },
        { "404 with a valid file",
            [](CannedHttpServer& s) { s.answer(404, "Not Found", versionFile("2.0")); }, 3,
            "404 error returned from server" },
        { "500 with HTML",
            [](CannedHttpServer& s) {
                s.answer(
                    500, "Internal Server Error", "<html><body><h1>Oops</h1></body></html>", "text/html");
            },
            3, "File was not valid XML" },
        { "500 with a valid file",
            [](CannedHttpServer& s) { s.answer(500, "Internal Server Error", versionFile("2.0")); }, 5,
            "New version found" },
        { "400 with a valid file",
            [](CannedHttpServer& s) { s.answer(400, "Bad Request", versionFile("2.0")); }, 5,
            "New version found" },
        { "byte-order mark",
            [](CannedHttpServer& s) { s.answer(200, "OK", "\xEF\xBB\xBF" + versionFile("2.0")); }, 5,
            "New version found" },
        { "XML error page",
            [](CannedHttpServer& s) { s.answer(200, "OK", "<?xml version=\"1.0\"?><error/>"); }, 4,
            "productVersion tag was not found" },
        { "closed without an answer", [](CannedHttpServer& s) { s.closeWithoutAnswer(); }, 2,
            "Socket error 2: Connection closed by the server" },
        { "silence past the time-out", [](CannedHttpServer& s) { s.stayQuiet(); }, 2,
            "Socket error 4: Timed out", Impatient },
        { "no HTTP status line", [](CannedHttpServer& s) { s.answerRaw("<?xml?>hello\r\n\r\n"); }, 2,
            "Socket error 2: Connection closed by the server" },
        { "body cut short",
            [](CannedHttpServer& s) {
                // Content-Length promises more bytes than the version file supplies, so the body
                // ends early. The row expects the closed-connection socket error, not a parse
                // result.
                s.answerRaw("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + versionFile("2.0"));
            },
            2, "Socket error 2: Connection closed by the server" },
        { "20 MB body holding a file",
            [](CannedHttpServer& s) { s.answer(200, "OK", bigBody(versionFile("2.0"))); }, 5,
            "New version found" },
        { "20 MB body of HTML",
            [](CannedHttpServer& s) { s.answer(200, "OK", bigBody("<html>"), "text/html"); }, 3,
            "File was not valid XML" },
    };
    // setTimeout runs on every row, so the shortened time-out of the silence row never carries
    // into the rows after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server);
        socket.setTimeout(c.timeout);
        // Every row compares against installed version 1.0.0. The "same version" row therefore
        // gets 0, while rows serving a readable 2.0 file get 5.
        EXPECT_EQ(check(server.url(), QStringLiteral("1.0.0")), c.status);
        EXPECT_EQ(socket.ErrorMessage(), QString::fromUtf8(c.message));
    }
}

// Nothing accepts connections at this URL; the socket reports it as outcome 2 with socket error 1.
TEST_F(VersionCheckSocket, RefusedPortIsASocketError)
{
    EXPECT_EQ(check(CannedHttpServer::refusedUrl(), QStringLiteral("1.0")), 2);
    EXPECT_EQ(socket.ErrorMessage(), "Socket error 1: Connection refused");
}

// Uses a freshly constructed socket, because the fixture's socket already had its time-out changed
// in SetUp.
TEST_F(VersionCheckSocket, WaitsThirtySecondsUnlessTold)
{
    EXPECT_EQ(MacPADVersionCheckSocket().timeout(), 30000ms);
}

TEST_F(VersionCheckSocket, CapsTheBodyAtOneMebibyte)
{
    // The version lies beyond the first MiB, so it is never read.
    QByteArray body = "<?xml version=\"1.0\"?>";
    // The declaration plus MaximumBodySize spaces already fills more than the cap. Not one byte of
    // the appended file fits, so only a declaration without a productVersion tag is parsed.
    body.append(MacPADVersionCheckSocket::MaximumBodySize, ' ');
    server.answer(200, "OK", body + versionFile("2.0"));
    EXPECT_EQ(check(server.url(), QStringLiteral("1.0")), 4);
    EXPECT_EQ(socket.ErrorMessage(), "productVersion tag was not found");
}

TEST_F(VersionCheckSocket, ReadsTheFileIntoItsValues)
{
    server.answer(200, "OK",
        versionFile("2.0RC1", "Faster &amp; safer.", "https://www.example.org/contaflux/",
            { "https://www.example.org/a.tar.gz", "https://www.example.org/b.zip" }));
    ASSERT_EQ(check(server.url(), QStringLiteral("1.0")), 5);
    // The version is read back in lower case: 2.0RC1 in the file becomes 2.0rc1.
    EXPECT_EQ(socket.NewVersion(), "2.0rc1");
    // The &amp; entity in the file is decoded to a plain ampersand.
    EXPECT_EQ(socket.ReleaseNotes(), "Faster & safer.");
    EXPECT_EQ(socket.ProductPageURL(), "https://www.example.org/contaflux/");
    EXPECT_EQ(socket.DownloadURLCount(), 2);
    EXPECT_EQ(socket.DownloadURL(0), "https://www.example.org/a.tar.gz");
    EXPECT_EQ(socket.DownloadURL(1), "https://www.example.org/b.zip");
    // Indexes past the end or below zero give an empty string rather than failing.
    EXPECT_EQ(socket.DownloadURL(2), "");
    EXPECT_EQ(socket.DownloadURL(-1), "");
}

TEST_F(VersionCheckSocket, ComparesWithTheInstalledVersionInLowerCase)
{
    server.answer(200, "OK", versionFile("1.0b2"));
    // 1.0B2 installed against 1.0b2 served compares equal once both are lower-cased, giving 0.
    // 1.0B1 differs and gives 5.
    EXPECT_EQ(check(server.url(), QStringLiteral("1.0B2")), 0);
    EXPECT_EQ(check(server.url(), QStringLiteral("1.0B1")), 5);
}

// After a failed check, the version and release notes are cleared, but the product page and
// download list of the last successful file remain. The next file that is read replaces them, even
// with empty values.
TEST_F(VersionCheckSocket, AFailedCheckKeepsTheLastFilesAddresses)
{
    server.answer(200, "OK", versionFile("2.0"));
    ASSERT_EQ(check(server.url(), QStringLiteral("1.0")), 5);

    server.answer(404, "Not Found", "gone");
    ASSERT_EQ(check(server.url(), QStringLiteral("1.0")), 3);
    EXPECT_EQ(socket.NewVersion(), "");
    EXPECT_EQ(socket.ReleaseNotes(), "");
    EXPECT_EQ(socket.ProductPageURL(), "https://www.example.org/contaflux/");
    EXPECT_EQ(socket.DownloadURL(0), "https://www.example.org/contaflux-2.0.tar.gz");

    // The next file that is read replaces them, also with nothing.
    server.answer(200, "OK", versionFile("2.1", QByteArray(), QByteArray(), {}));
    ASSERT_EQ(check(server.url(), QStringLiteral("1.0")), 5);
    EXPECT_EQ(socket.ProductPageURL(), "");
    EXPECT_EQ(socket.DownloadURLCount(), 0);
}

TEST_F(VersionCheckSocket, ArgumentFailuresFinishBeforeCheckVersionReturns)
{
    const struct
    {
        const char* url;
        const char* installed;
        const char* message;
    } cases[] = {
        { "", "1.0", "URL was not given" },
        { "", "", "URL was not given" },
        { "http://127.0.0.1:1/", "", "Current version was not given" },
    };
    // No spy wait here: the assertions run straight after CheckVersion, so outcome 1 must already
    // have been emitted within the call. The row with both arguments empty shows that the URL is
    // checked before the installed version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QSignalSpy finished(&socket, &MacPADVersionCheckSocket::Finished);
        socket.CheckVersion(QString::fromUtf8(c.url), QString::fromUtf8(c.installed));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().toInt(), 1);
        EXPECT_EQ(socket.ErrorMessage(), QString::fromUtf8(c.message));
        EXPECT_FALSE(socket.isRunning());
    }
}

TEST_F(VersionCheckSocket, SendsItsNameAndVersionAndNothingAboutTheMachine)
{
    server.answer(200, "OK", versionFile("2.0"));
    ASSERT_EQ(check(server.url(), QStringLiteral("1.0")), 5);
    // One check sends exactly one request.
    ASSERT_EQ(server.requestHeads().size(), 1);
    EXPECT_TRUE(server.requestHeads().first().startsWith("GET /downloads/Contaflux.plist HTTP/1.1\r\n"));
    // User-Agent carries only the program name and its short version.
    EXPECT_EQ(server.lastHeader("User-Agent"), "Contaflux/" + AppVersion::ShortVersion().toUtf8());
    // Not the system's languages.
    EXPECT_EQ(server.lastHeader("Accept-Language"), "en");
    // isNull, not isEmpty: the header must be absent, not merely blank.
    EXPECT_TRUE(server.lastHeader("Cookie").isNull());
}

// Starts a check against a server that never answers and waits until its request has arrived. It
// then starts a second check on the same socket. Only the second check's outcome may ever be
// signalled.
TEST_F(VersionCheckSocket, ANewCheckReplacesTheRunningOne)
{
    CannedHttpServer quiet;
    quiet.stayQuiet();
    server.answer(200, "OK", versionFile("2.0"));
    // One second, so the replaced check would time out within the 1100 ms wait below if it were
    // still alive.
    socket.setTimeout(1s);
    QSignalSpy finished(&socket, &MacPADVersionCheckSocket::Finished);
    socket.CheckVersion(quiet.url(), QStringLiteral("1.0"));
    // Waiting for the request ensures the first check is really in flight before it is replaced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet.requestHeads().size() == 1; }, WaitMs));
    EXPECT_EQ(check(server.url(), QStringLiteral("1.0")), 5);
    QTest::qWait(1100); // past the replaced check's time-out
    EXPECT_EQ(finished.size(), 1);
}

// Deletes a socket in the middle of a check against a quiet server. Finished must not be emitted,
// either during destruction or within the 100 ms that follow.
TEST_F(VersionCheckSocket, DestroyedWhileCheckingRaisesNothing)
{
    server.stayQuiet();
    int outcomes = 0;
    // A separate socket on the heap, so the test can destroy it at a chosen moment; the fixture's
    // socket stays idle.
    auto running = std::make_unique<MacPADVersionCheckSocket>();
    QObject::connect(running.get(), &MacPADVersionCheckSocket::Finished, [&outcomes] { ++outcomes; });
    running->CheckVersion(server.url(), QStringLiteral("1.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestHeads().size() == 1; }, WaitMs));
    running.reset();
    QTest::qWait(100);
    EXPECT_EQ(outcomes, 0);
}
