/*
 * Tests QuABExporter::DoExport through a three-column exporter. It covers the text format: quoted
 * fields, a trailing comma on each row, CRLF in front of each row and no final line end. It also
 * covers encoding and composition, the count of contacts that lost characters, the progress calls
 * across the preparing and writing phases, and cancels. Failures are checked for files that cannot
 * be created, closed devices, size limits and full disks. exportToBuffer runs an export into
 * memory and expects no failure. numberedRows builds the expected bytes for contacts made by
 * numberedContacts. FileSizeLimit lowers the file-size limit of the process for one scope.
 */
#include "export/QuABExporter.h"
#include "RecordingExportProgress.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"
#include "export/QuABGMXExporter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

/// Columns N1, N2, N3 reading the first name, the last name and the note (any other name
/// reads the first name).
class ThreeColumnExporter : public QuABExporter
{
public:
    ThreeColumnExporter() { fieldNames = { u"N1"_qs, u"N2"_qs, u"N3"_qs }; }

    // A null contact gives an empty value. N2 reads the last name, N3 the note, and any other
    // heading, N1 included, reads the first name.
    QString GetValueForName(const Contact* contact, const QString& name) const override
    {
        if (!contact)
            return QString();
        if (name == u"N2")
            return contact->lastName;
        if (name == u"N3")
            return contact->note;
        return contact->firstName;
    }
};

Contact contact(const QString& n1, const QString& n2, const QString& n3)
{
    Contact c;
    c.firstName = n1;
    c.lastName = n2;
    c.note = n3;
    return c;
}

// Contact i has the first name "i" and nothing else, so its row is CRLF, "i" quoted, then two
// empty quoted fields, each followed by a comma.
QList<Contact> numberedContacts(int count)
{
    QList<Contact> contacts;
    for (int i = 0; i < count; ++i)
        contacts.append(contact(QString::number(i), QString(), QString()));
    return contacts;
}

// Only failure is rejected here; the cancel test below also goes through this helper and expects
// its calls to end with Close.
QByteArray exportToBuffer(const QuABExporter& exporter, const QList<Contact>& contacts,
    ExportProgressProtocol& progress, ExportEncoding encoding = ExportEncoding::Utf8)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const ExportResult result = exporter.DoExport(contacts, &buffer, encoding, progress);
    EXPECT_FALSE(result.isFailure()) << result.errorString().toStdString();
    return buffer.data();
}

QByteArray exportToBuffer(const QuABExporter& exporter, const QList<Contact>& contacts)
{
    RecordingExportProgress progress;
    return exportToBuffer(exporter, contacts, progress);
}

// The heading line is quoted and comma-separated but has no trailing comma and no line end; each
// row brings its own CRLF.
const QByteArray Heading = R"("N1","N2","N3")";

// Expected bytes for numbered contacts from up to but not including to; numberedRows(0, 0) is
// empty.
QByteArray numberedRows(int from, int to)
{
    QByteArray rows;
    for (int i = from; i < to; ++i)
        rows += "\r\n\"" + QByteArray::number(i) + "\",\"\",\"\",";
    return rows;
}

} // namespace

TEST(QuABExporter, WritesQuotedHeadingAndRowsWithTrailingCommasAndNoFinalLineEnd)
{
    const QList<Contact> contacts
        = { contact(u"a"_qs, QString(), u"c"_qs), contact(u"d"_qs, u"e"_qs, u"f"_qs) };
    EXPECT_EQ(exportToBuffer(ThreeColumnExporter(), contacts),
        Heading + "\r\n\"a\",\"\",\"c\",\r\n\"d\",\"e\",\"f\",");
}

// An empty contact list writes the heading alone and still reports a maximum of 0.
TEST(QuABExporter, WritesTheHeadingAloneForNoContacts)
{
    RecordingExportProgress progress;
    EXPECT_EQ(exportToBuffer(ThreeColumnExporter(), {}, progress), Heading);
    EXPECT_TRUE(progress.calls().contains(u"SetMaximum 0"_qs));
}

// The GMX exporter with an empty code has no columns, so no heading bytes are written and each
// contact contributes only its CRLF.
TEST(QuABExporter, WritesOneLineEndPerContactWithoutColumns)
{
    const QuABGMXExporter noColumns { QString() };
    EXPECT_EQ(exportToBuffer(noColumns, numberedContacts(3)), QByteArray("\r\n\r\n\r\n"));
}

// Each quote is doubled. LF, CRLF and lone CR each become one CRLF, so "four\n\r" ends as two
// CRLFs.
TEST(QuABExporter, DoublesQuotesAndMakesEveryLineEndCrLf)
{
    const QList<Contact> contacts = {
        contact(u"say \"hi\", then"_qs, u"\""_qs, u"one\ntwo\r\nthree\rfour\n\r"_qs),
    };
    EXPECT_EQ(exportToBuffer(ThreeColumnExporter(), contacts),
        Heading + "\r\n\"say \"\"hi\"\", then\",\"\"\"\",\"one\r\ntwo\r\nthree\r\nfour\r\n\r\n\",");
}

// GermanHeading's single column "Straße" falls through to the first name. In 1252 a character
// without a place becomes one "?", the emoji too, while control character 0x1A passes through
// unchanged.
TEST(QuABExporter, EncodesHeadingAndRowsInTheChosenEncoding)
{
    class GermanHeading : public ThreeColumnExporter
    {
    public:
        GermanHeading() { fieldNames = { u"Straße"_qs }; }
    };
    const QList<Contact> contacts = { contact(u"€ Łódź 😀 \u001a é"_qs, QString(), QString()) };
    struct Case
    {
        ExportEncoding encoding;
        QByteArray expected;
    } cases[] = {
        { ExportEncoding::WindowsLatin1,
            "\"Stra\xDF"
            "e\"\r\n\"\x80 ?\xF3"
            "d? ? \x1A \xE9\"," },
        { ExportEncoding::Utf8, "\"Straße\"\r\n\"€ Łódź 😀 \x1A é\"," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.encoding));
        RecordingExportProgress progress;
        EXPECT_EQ(exportToBuffer(GermanHeading(), contacts, progress, c.encoding), c.expected);
    }
}

// Replacements are counted per contact. The second contact loses two characters but counts once,
// and the last one counts because ń is lost, whatever "?" it already held. That gives 2 contacts,
// the first at index 1; UTF-8 gives 0 and -1.
TEST(QuABExporter, ComposesDecomposedLettersAndCountsTheContactsThatLostCharacters)
{
    // "e" + combining acute is one Latin-1 letter once composed; "Ł" and "Ω" have no place.
    const QList<Contact> contacts = {
        contact(u"Rene\u0301"_qs, QString(), QString()),
        contact(u"\u0141ukasz"_qs, u"\u03A9"_qs, QString()),
        contact(u"plain"_qs, QString(), QString()),
        contact(QString(), QString(), u"?\u0144"_qs),
    };
    struct Case
    {
        ExportEncoding encoding;
        QByteArray expected;
        int replaced;
        int first;
    } cases[] = {
        { ExportEncoding::WindowsLatin1,
            Heading
                + "\r\n\"Ren\xE9\",\"\",\"\",\r\n\"?ukasz\",\"?\",\"\",\r\n\"plain\",\"\",\"\",\r\n\"\",\"\","
                  "\"??\",",
            2, 1 },
        { ExportEncoding::Utf8,
            Heading
                + "\r\n\"Ren\xC3\xA9\",\"\",\"\",\r\n\"\xC5\x81ukasz\",\"\xCE\xA9\",\"\",\r\n\"plain\",\"\","
                  "\"\",\r\n\"\",\"\",\"?\xC5\x84\",",
            0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.encoding));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        RecordingExportProgress progress;
        const ExportResult result = ThreeColumnExporter().DoExport(contacts, &buffer, c.encoding, progress);
        EXPECT_EQ(buffer.data(), c.expected);
        EXPECT_EQ(result.writtenCount(), 4);
        EXPECT_EQ(result.replacedCount(), c.replaced);
        EXPECT_EQ(result.firstReplacedIndex(), c.first);
    }
}

// With 31 contacts each phase checks at 0 and at 30. Each check is SetValue and SetSucessCount for
// that index followed by IsCanceled, and no value of 31 is ever reported. Show, SetMaximum and a
// zero value come before the phases, and Close comes last.
TEST(QuABExporter, ReportsProgressEveryThirtyContactsInBothPhases)
{
    RecordingExportProgress progress;
    const QByteArray bytes = exportToBuffer(ThreeColumnExporter(), numberedContacts(31), progress);
    EXPECT_EQ(bytes, Heading + numberedRows(0, 31));
    const QStringList expected = {
        u"Show"_qs,
        u"SetMaximum 31"_qs,
        u"SetValue 0"_qs,
        u"SetSucessCount 0"_qs,
        u"SetText Preparing Data..."_qs,
        u"SetValue 0"_qs,
        u"SetSucessCount 0"_qs,
        u"IsCanceled"_qs,
        u"SetValue 30"_qs,
        u"SetSucessCount 30"_qs,
        u"IsCanceled"_qs,
        u"SetText Writing Data..."_qs,
        u"SetValue 0"_qs,
        u"SetSucessCount 0"_qs,
        u"IsCanceled"_qs,
        u"SetValue 30"_qs,
        u"SetSucessCount 30"_qs,
        u"IsCanceled"_qs,
        u"Close"_qs,
    };
    EXPECT_EQ(progress.calls(), expected);
}

// A cancel at the very first check leaves the heading alone. A later cancel, even one that comes
// while preparing with nothing yet written, leaves one CRLF after the rows written so far.
// Cancelling at writing check 7 (i = 60) thus gives 60 rows plus CRLF and 60 written.
TEST(QuABExporter, CancelKeepsWhatWasWrittenBeforeTheCheckThatSawIt)
{
    // 100 contacts: checks 1-4 while preparing (i = 0, 30, 60, 90), then 5-8 while writing.
    struct Case
    {
        const char* name;
        int cancelFromCheck;
        QByteArray expected;
        int written;
    } cases[] = {
        { "preparing at 0", 1, Heading, 0 },
        { "preparing at 30", 2, Heading + "\r\n", 0 },
        { "writing at 0", 5, Heading + "\r\n", 0 },
        { "writing at 60", 7, Heading + numberedRows(0, 60) + "\r\n", 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingExportProgress progress;
        progress.cancelFromCheck(c.cancelFromCheck);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const ExportResult result
            = ThreeColumnExporter().DoExport(numberedContacts(100), &buffer, ExportEncoding::Utf8, progress);
        EXPECT_EQ(result.status(), ExportResult::Status::Canceled);
        EXPECT_EQ(buffer.data(), c.expected);
        EXPECT_EQ(result.writtenCount(), c.written);
        EXPECT_EQ(progress.calls().last(), u"Close"_qs);
    }
}

// After a cancel while preparing, the writing phase still sets its text and zero values, then
// stops at its first IsCanceled and closes.
TEST(QuABExporter, ACancelSeenWhilePreparingStopsWritingAtItsFirstCheck)
{
    RecordingExportProgress progress;
    progress.cancelFromCheck(2);
    exportToBuffer(ThreeColumnExporter(), numberedContacts(100), progress);
    const QStringList tail = progress.calls().mid(progress.calls().indexOf(u"SetText Writing Data..."_qs));
    const QStringList expected = {
        u"SetText Writing Data..."_qs,
        u"SetValue 0"_qs,
        u"SetSucessCount 0"_qs,
        u"IsCanceled"_qs,
        u"Close"_qs,
    };
    EXPECT_EQ(tail, expected);
}

// A missing parent folder fails with a message naming the path. Neither phase text appears, the
// progress is still closed and no file is created.
TEST(QuABExporter, FileThatCannotBeCreatedIsAFailureAndClosesTheProgress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"missing-folder/contacts.csv"_qs);
    RecordingExportProgress progress;
    const ExportResult result
        = ThreeColumnExporter().DoExport(numberedContacts(3), path, ExportEncoding::Utf8, progress);
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.errorString().contains(path)) << result.errorString().toStdString();
    const QStringList expected = {
        u"Show"_qs,
        u"SetMaximum 3"_qs,
        u"SetValue 0"_qs,
        u"SetSucessCount 0"_qs,
        u"Close"_qs,
    };
    EXPECT_EQ(progress.calls(), expected);
    EXPECT_FALSE(QFile::exists(path));
}

// A QBuffer that was never opened is rejected with a non-empty message, and the progress is still
// closed.
TEST(QuABExporter, DeviceNotOpenForWritingIsAFailure)
{
    QBuffer closed;
    RecordingExportProgress progress;
    const ExportResult result
        = ThreeColumnExporter().DoExport(numberedContacts(1), &closed, ExportEncoding::Utf8, progress);
    EXPECT_TRUE(result.isFailure());
    EXPECT_FALSE(result.errorString().isEmpty());
    EXPECT_EQ(progress.calls().last(), u"Close"_qs);
}

// Each run first fills the path with 10000 bytes of 'x', which must be fully replaced. Cancel
// check 4 is the writing check at 30, after two preparing checks and the writing check at 0. The
// file then holds 30 rows plus CRLF, so a cancelled export still replaces the old file.
TEST(QuABExporter, ReplacesAnExistingFileAndCommitsACancelledExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"contacts.csv"_qs);
    struct Case
    {
        const char* name;
        int cancelFromCheck;
        ExportResult::Status status;
        QByteArray expected;
    } cases[] = {
        { "completed", 0, ExportResult::Status::Completed, Heading + numberedRows(0, 40) },
        { "cancelled while writing at 30", 4, ExportResult::Status::Canceled,
            Heading + numberedRows(0, 30) + "\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeTestFile(path, QByteArray(10000, 'x')));
        RecordingExportProgress progress;
        progress.cancelFromCheck(c.cancelFromCheck);
        const ExportResult result
            = ThreeColumnExporter().DoExport(numberedContacts(40), path, ExportEncoding::Utf8, progress);
        EXPECT_EQ(result.status(), c.status) << result.errorString().toStdString();
        EXPECT_EQ(readTestFile(path, "<unreadable>"), c.expected);
    }
}

namespace {

/// Lets this process write files of at most \a bytes, as a nearly full disk would, and turns
/// the signal that the kernel sends for a larger write into a plain write error.
class FileSizeLimit
{
public:
    // Saves the current limit and SIGXFSZ handler, ignores the signal so that an oversized write
    // fails with an error instead of ending the process, then lowers only the soft limit. The
    // destructor puts both back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// 5000 rows do not fit in 4096 bytes. The limit is scoped so that it is lifted before the file is
// read back. The old contents must survive, and the folder must hold only the original file.
TEST(QuABExporter, WriteErrorIsAFailureAndLeavesTheExistingFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"contacts.csv"_qs);
    const QByteArray old = "the previous export";
    ASSERT_TRUE(writeTestFile(path, old));

    RecordingExportProgress progress;
    ExportResult result = ExportResult::completed();
    {
        const FileSizeLimit limit(4096);
        result = ThreeColumnExporter().DoExport(numberedContacts(5000), path, ExportEncoding::Utf8, progress);
    }
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.errorString().contains(path)) << result.errorString().toStdString();
    EXPECT_EQ(readTestFile(path, "<unreadable>"), old);
    EXPECT_EQ(progress.calls().last(), u"Close"_qs);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { u"contacts.csv"_qs })
        << "no temporary file left";
}

// A 64 KiB file system fills up in both encodings; the message must carry the system's own reason,
// and no file may remain at the path.
TEST(QuABExporter, AFullDiskGivesTheSystemsReason)
{
    const SmallFileSystem disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = disk.filePath(u"contacts.csv"_qs);
    for (const ExportEncoding encoding : { ExportEncoding::Utf8, ExportEncoding::WindowsLatin1 }) {
        RecordingExportProgress progress;
        const ExportResult result
            = ThreeColumnExporter().DoExport(numberedContacts(20000), path, encoding, progress);
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.errorString().toStdString(),
            u"The file \"%1\" could not be written: No space left on device"_qs.arg(path).toStdString());
        EXPECT_FALSE(QFile::exists(path));
    }
}

// On a device with no file name the message says "The export" instead of naming a file; /dev/full
// fails every write, and the test is skipped where it cannot be opened.
TEST(QuABExporter, AFullDeviceGivesTheSystemsReason)
{
    // A few rows stay in the device's buffer until it is flushed, many pass it on the way.
    for (const int count : { 3, 20000 }) {
        SCOPED_TRACE(count);
        QFile full(u"/dev/full"_qs);
        if (!full.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "no /dev/full";
        RecordingExportProgress progress;
        const ExportResult result
            = ThreeColumnExporter().DoExport(numberedContacts(count), &full, ExportEncoding::Utf8, progress);
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(
            result.errorString().toStdString(), "The export could not be written: No space left on device");
    }
}

// The export runs on a QThread, with the result and progress captured by reference. Waiting up to
// 60 seconds makes a hang fail instead of blocking the test run.
TEST(QuABExporter, RunsOnAWorkerThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"contacts.csv"_qs);
    RecordingExportProgress progress;
    ExportResult result = ExportResult::failed(u"not run"_qs);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = ThreeColumnExporter().DoExport(
            numberedContacts(45), path, ExportEncoding::WindowsLatin1, progress);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(QDeadlineTimer(60000)));
    EXPECT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();
    EXPECT_EQ(readTestFile(path, "<unreadable>"), Heading + numberedRows(0, 45));
}

// Each note is 1000 characters plus the index, so 6000 contacts exceed 6 MB. The file must match
// the buffer export byte for byte, with the same progress calls.
TEST(QuABExporter, ALargeFileGetsTheBytesABufferGets)
{
    // Several megabytes, which a file gets written back to disk piece by piece as they come.
    QList<Contact> contacts = numberedContacts(6000);
    for (Contact& c : contacts)
        c.note = QString(1000, u'n') + c.firstName;
    RecordingExportProgress bufferProgress;
    const QByteArray expected = exportToBuffer(ThreeColumnExporter(), contacts, bufferProgress);
    ASSERT_GT(expected.size(), 6000000);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"contacts.csv"_qs);
    RecordingExportProgress progress;
    const ExportResult result
        = ThreeColumnExporter().DoExport(contacts, path, ExportEncoding::Utf8, progress);
    EXPECT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();
    EXPECT_TRUE(readTestFile(path, "<unreadable>") == expected);
    EXPECT_EQ(progress.calls(), bufferProgress.calls());
}
