/*
 * Checks that PreparedExportRows formats contacts into encoded rows and gives the same result on
 * one or on several threads: the same bytes, row offsets, list of rows that lost characters and
 * progress calls. It also checks that a cancel keeps only the rows before the check that saw it,
 * that a formatter's exception comes out of prepare, and that DoExport writes the heading line
 * followed by exactly the prepared rows. The helper prepare is the shared driver. It runs one
 * preparation, writes the rows both whole and in two pieces, and collects what the tests compare.
 * Layouts covers each exporter plus one without a column layout, and Encodings pairs UTF-8 with
 * code page 1252.
 */
#include "export/PreparedExportRows.h"
#include "ExportFixtures.h"
#include "RecordingExportProgress.h"
#include "export/ExportRowFormatter.h"
#include "export/ExportTextEncoder.h"
#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"
#include "export/TextExportFormat.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

/// Answers through GetValueForName alone, as an exporter without a column layout does; the
/// contact with the uid "throw" makes it throw.
class NameAndNoteExporter : public QuABExporter
{
public:
    // Three columns, two of them reading the last name, because every name other than "Note" falls
    // through to lastName.
    NameAndNoteExporter() { fieldNames = { u"Name"_qs, u"Note"_qs, u"Name again"_qs }; }

    QString GetValueForName(const Contact* contact, const QString& name) const override
    {
        // A throw from inside a formatter lets the exception test mark exactly one contact by its
        // uid.
        if (contact->uid == u"throw")
            throw std::runtime_error("no value");
        return name == u"Note" ? contact->note : contact->lastName;
    }
};

// The name only labels the trace; make builds a fresh exporter each time a test asks for one.
struct Layout
{
    const char* name;
    std::function<std::unique_ptr<QuABExporter>()> make;
};

const Layout Layouts[] = {
    { "plaxo", [] { return std::make_unique<QuABPlaxoExporter>(); } },
    { "webde", [] { return std::make_unique<QuABWebExporter>(); } },
    { "csv", [] { return std::make_unique<QuCSVExporter>(); } },
    { "gmx-de", [] { return std::make_unique<QuABGMXExporter>(u"DE"_qs); } },
    { "gmx-en", [] { return std::make_unique<QuABGMXExporter>(u"EN"_qs); } },
    { "yahoo", [] { return std::make_unique<QuABYahooExporter>(); } },
    { "no layout", [] { return std::make_unique<NameAndNoteExporter>(); } },
};

constexpr ExportEncoding Encodings[] = { ExportEncoding::Utf8, ExportEncoding::WindowsLatin1 };

// What one preparation yields. offsets holds size() + 1 entries, and prepare checks that the last
// one equals the byte count.
struct Prepared
{
    bool completed = false;
    qsizetype size = 0;
    QByteArray bytes;
    QList<qsizetype> offsets; // of every row, then of the end
    QList<qsizetype> lossyRows;
    QStringList progressCalls;
};

/// One thread in one block, or several threads in small blocks that a check interval never
/// fits evenly.
enum class Threads { One, Several };

// With Threads::One the block has room for one more row than there are contacts, so all rows fall
// in one block. Several uses 4 threads with 7-row blocks, so block edges and the 30-contact
// progress checks never line up. A cancelFromCheck of 0 never cancels.
Prepared prepare(const QuABExporter& exporter, ExportEncoding encoding, const QList<Contact>& contacts,
    Threads threads, int cancelFromCheck = 0)
{
    PreparedExportRows rows
        = threads == Threads::One ? PreparedExportRows(1, contacts.size() + 1) : PreparedExportRows(4, 7);
    RecordingExportProgress progress;
    progress.cancelFromCheck(cancelFromCheck);
    Prepared prepared;
    // prepare gets a factory rather than a formatter; each call builds a new ExportRowFormatter
    // over the same exporter and encoding.
    prepared.completed = rows.prepare(
        contacts, [&] { return std::make_unique<ExportRowFormatter>(exporter, encoding); }, progress);
    prepared.size = rows.size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // write takes a byte range [from, to) of the prepared rows; offsetOf(size()) is the end of the
    // last row.
    EXPECT_TRUE(rows.write(buffer, 0, rows.offsetOf(rows.size())));
    // Written in two pieces that split a row, the bytes are the same.
    QBuffer pieces;
    pieces.open(QIODevice::WriteOnly);
    // Half the byte count normally lands inside a row, so the second write has to begin mid-row.
    const qsizetype middle = rows.offsetOf(rows.size()) / 2;
    EXPECT_TRUE(rows.write(pieces, 0, middle));
    EXPECT_TRUE(rows.write(pieces, middle, rows.offsetOf(rows.size())));
    EXPECT_EQ(pieces.data(), buffer.data());
    prepared.bytes = buffer.data();
    // The loop runs to size() inclusive so that the end offset is recorded too. Each row is
    // checked to start with CRLF and a quote, because rows carry their line end in front of them.
    for (qsizetype row = 0; row <= rows.size(); ++row) {
        prepared.offsets.append(rows.offsetOf(row));
        if (row < rows.size()) {
            EXPECT_EQ(prepared.bytes.sliced(prepared.offsets.last(), 3), "\r\n\"") << "row " << row;
        }
    }
    EXPECT_EQ(prepared.offsets.last(), prepared.bytes.size());
    prepared.lossyRows = rows.lossyRows();
    prepared.progressCalls = progress.calls();
    return prepared;
}

} // namespace

// 3000 varied contacts for every layout and both encodings: the several-thread run must match the
// one-thread run in every collected part.
TEST(PreparedExportRows, SeveralThreadsPrepareWhatOneDoes)
{
    const QList<Contact> contacts = ExportFixtures::varied(3000);
    for (const Layout& layout : Layouts) {
        const std::unique_ptr<QuABExporter> exporter = layout.make();
        for (const ExportEncoding encoding : Encodings) {
            SCOPED_TRACE(std::string(layout.name) + (encoding == ExportEncoding::Utf8 ? " UTF-8" : " 1252"));
            const Prepared one = prepare(*exporter, encoding, contacts, Threads::One);
            const Prepared several = prepare(*exporter, encoding, contacts, Threads::Several);
            ASSERT_TRUE(one.completed);
            ASSERT_TRUE(several.completed);
            EXPECT_EQ(several.size, contacts.size());
            // Using == inside EXPECT_TRUE reports a mismatch without printing both large byte
            // arrays.
            EXPECT_TRUE(several.bytes == one.bytes);
            EXPECT_EQ(several.offsets, one.offsets);
            EXPECT_EQ(several.lossyRows, one.lossyRows);
            EXPECT_EQ(several.progressCalls, one.progressCalls);
            // Only code page 1252 lacks letters, and only for the contacts that have them.
            EXPECT_EQ(one.lossyRows.isEmpty(), encoding == ExportEncoding::Utf8);
            EXPECT_LT(one.lossyRows.size(), contacts.size() / 2);
        }
    }
}

// With 30 contacts between checks, a cancel seen at check k keeps 30 * (k - 1) rows. For example,
// check 17 keeps 480 rows, check 1 keeps none and check 100 keeps 2970.
TEST(PreparedExportRows, ACancelKeepsTheRowsBeforeTheCheckThatSawIt)
{
    // 100 checks for 3000 contacts: 0, 30, ..., 2970.
    const QList<Contact> contacts = ExportFixtures::varied(3000);
    const QuABYahooExporter exporter;
    const Prepared all = prepare(exporter, ExportEncoding::WindowsLatin1, contacts, Threads::One);
    for (const int check : { 1, 2, 17, 100 }) {
        SCOPED_TRACE(check);
        const Prepared one = prepare(exporter, ExportEncoding::WindowsLatin1, contacts, Threads::One, check);
        const Prepared several
            = prepare(exporter, ExportEncoding::WindowsLatin1, contacts, Threads::Several, check);
        EXPECT_FALSE(several.completed);
        EXPECT_EQ(several.size, 30 * (check - 1));
        EXPECT_EQ(several.progressCalls, one.progressCalls);
        // The IsCanceled call that answered true is the last recorded call, so nothing is reported
        // after it, and both thread setups ask it equally often.
        EXPECT_EQ(several.progressCalls.last(), u"IsCanceled"_qs);
        EXPECT_EQ(several.progressCalls.count(u"IsCanceled"_qs), check);
        EXPECT_TRUE(several.bytes == all.bytes.first(several.bytes.size()));
        EXPECT_EQ(several.offsets, all.offsets.first(several.size + 1));
        // Lossy rows are counted in the full run below the kept row count; the cancelled run must
        // hold exactly those leading entries.
        const auto lossyBefore = std::count_if(
            all.lossyRows.cbegin(), all.lossyRows.cend(), [&](qsizetype row) { return row < several.size; });
        EXPECT_EQ(several.lossyRows, all.lossyRows.first(lossyBefore));
    }
}

// One contact throws: the first, the middle or the last one. In every position and with both
// thread setups, std::runtime_error comes out of prepare.
TEST(PreparedExportRows, AnExceptionOfAFormatterComesOutOncePreparingHasStopped)
{
    QList<Contact> contacts = ExportFixtures::varied(3000);
    const NameAndNoteExporter exporter;
    for (const qsizetype at : { qsizetype(0), qsizetype(1500), contacts.size() - 1 }) {
        SCOPED_TRACE(at);
        QList<Contact> throwing = contacts;
        throwing[at].uid = u"throw"_qs;
        // The pair (1, 5000) puts all 3000 contacts into one block on one thread, and (4, 7)
        // spreads them over many small blocks.
        for (const auto& [threads, blockRows] : { std::pair(1, 5000), std::pair(4, 7) }) {
            PreparedExportRows rows(threads, blockRows);
            RecordingExportProgress progress;
            EXPECT_THROW(
                rows.prepare(
                    throwing,
                    [&] { return std::make_unique<ExportRowFormatter>(exporter, ExportEncoding::Utf8); },
                    progress),
                std::runtime_error);
        }
    }
}

// DoExport's output must be the heading line, encoded in 1252, followed byte for byte by the
// prepared rows. Its counts must match too: rows written, rows with replacements, and the first
// such row, or -1 when there is none.
TEST(PreparedExportRows, AnExportWritesTheHeadingAndThenThePreparedRows)
{
    const QList<Contact> contacts = ExportFixtures::varied(3000);
    for (const Layout& layout : Layouts) {
        SCOPED_TRACE(layout.name);
        const std::unique_ptr<QuABExporter> exporter = layout.make();
        const Prepared one = prepare(*exporter, ExportEncoding::WindowsLatin1, contacts, Threads::One);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        RecordingExportProgress progress;
        const ExportResult result
            = exporter->DoExport(contacts, &buffer, ExportEncoding::WindowsLatin1, progress);
        ASSERT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();
        const QByteArray heading = ExportTextEncoder(ExportEncoding::WindowsLatin1)
                                       .encode(TextExportFormat::headingLine(exporter->columnNames()));
        EXPECT_TRUE(buffer.data() == heading + one.bytes);
        EXPECT_EQ(result.writtenCount(), contacts.size());
        EXPECT_EQ(result.replacedCount(), one.lossyRows.size());
        EXPECT_EQ(result.firstReplacedIndex(), one.lossyRows.value(0, -1));
    }
}
