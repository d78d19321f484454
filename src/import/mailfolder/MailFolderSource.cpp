/*
 * Scans a folder of ".emlx" message files into address records. The scan lists the folder and
 * hands each entry to `ParseOneELMXFile`, which reads the header lines through MailHeaderReader
 * and passes each header the options select to `ParseEmailsFromLineOfELMXFile`. That method splits
 * the header with AddressListSplitter, tidies and deduplicates each item by its lowercased text in
 * `m_seenItems`, and appends a five-field record built by AddressItemParser. Cancelling is noticed
 * between files through the reporter and inside one header through `m_reporter` and `m_canceled`;
 * a thrown exception ends the scan but keeps the records gathered so far.
 */
#include "import/mailfolder/MailFolderSource.h"

#include "base/QuTools.h"
#include "import/SourceTestReporter.h"
#include "import/mailfolder/AddressItemParser.h"
#include "import/mailfolder/AddressListSplitter.h"
#include "import/mailfolder/MailHeaderReader.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <new>

namespace {

// The prefixes include ": ", so "Cc:" written without a blank is not selected.
bool startsWithAny(const QString& line, std::initializer_list<QLatin1StringView> prefixes)
{
    for (QLatin1StringView prefix : prefixes) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// `many` must hold %1: count 3 with "%1 files could not be read." gives "3 files could not be
// read."
QString countedText(qsizetype count, const char* one, const char* many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

struct ScanCounts
{
    qsizetype messagesRead = 0;
    qsizetype unreadable = 0;
    qsizetype readInPart = 0;
};

// Gives "-" when there are no records and nothing to report; 4 records with 1 unreadable file give
// "4 email addresses. 1 file could not be read."
QString summaryText(qsizetype records, const ScanCounts& counts)
{
    QStringList notes;
    if (counts.unreadable > 0)
        notes.append(
            countedText(counts.unreadable, "1 file could not be read.", "%1 files could not be read."));
    if (counts.readInPart > 0)
        notes.append(countedText(counts.readInPart, "1 message header was too long and was read in part.",
            "%1 message headers were too long and were read in part."));
    if (records == 0 && notes.isEmpty())
        return QStringLiteral("-");
    notes.prepend(QString::number(records) + QStringLiteral(" email addresses."));
    return notes.join(u' ');
}

} // namespace

MailFolderSource::MailFolderSource(const MailScanOptions& options)
    : m_options(options)
{ }

QuStringListRef MailFolderSource::headings()
{
    auto header = QuStringListRef::create();
    for (const char* heading : { "First Name", "Name", "Full Name", "Address", "Original Address" })
        header->Append(QString::fromLatin1(heading));
    return header;
}

SourceTestOutcome MailFolderSource::TestInFileUsingTigerMailbox(
    const QString& folder, SourceTestReporter& reporter)
{
    SourceTestOutcome outcome;
    // A path that is not a folder returns only this "-" summary, with no header and no records.
    outcome.summary = QStringLiteral("-");
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return outcome;

    outcome.header = headings();
    // The seen items and records start empty, so duplicates are judged within this scan only.
    m_seenItems.clear();
    m_records.clear();

    const QDir dir(folder);
    if (!dir.isReadable()) {
        reporter.showMessage(QStringLiteral("The mail folder \"%1\" could not be read.").arg(folder));
        return outcome;
    }
    // Hidden and system entries are listed too; folders among them count toward the progress
    // maximum but are skipped by `ParseOneELMXFile`.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);

    reporter.showProgress();
    reporter.setProgressMaximum(entries.size());
    // Set only while the loop runs; every exit below clears it again before returning.
    m_reporter = &reporter;
    m_canceled = false;
    // A cancelled scan still returns the records found so far, marked as cancelled.
    auto canceled = [&] {
        m_reporter = nullptr;
        reporter.closeProgress();
        outcome.canceled = true;
        outcome.records = m_records;
        return outcome;
    };
    ScanCounts counts;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (reporter.isCanceled())
            return canceled();
        const QFileInfo& entry = entries[index];
        QString failure;
        try {
            switch (ParseOneELMXFile(entry)) {
            case FileResult::Skipped:
                break;
            case FileResult::Read:
                ++counts.messagesRead;
                break;
            case FileResult::ReadInPart:
                ++counts.messagesRead;
                ++counts.readInPart;
                break;
            case FileResult::Unreadable:
                ++counts.unreadable;
                break;
            }
        } catch (const std::bad_alloc&) {
            // Caught before std::exception, which std::bad_alloc derives from, so a lack of memory
            // gets its own message.
            failure = QStringLiteral("Contaflux has not enough memory.");
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        if (!failure.isEmpty()) {
            m_reporter = nullptr;
            // What was read so far stays usable; the summary says where the scan stopped.
            reporter.closeProgress();
            reporter.showMessage(
                QStringLiteral("The mail folder scan stopped at \"%1\": %2").arg(entry.filePath(), failure));
            outcome.records = m_records;
            outcome.summary
                = QStringLiteral("%1 email addresses from %2; the scan stopped at %3.")
                      .arg(QString::number(m_records.size()),
                          countedText(counts.messagesRead, "1 message", "%1 messages"), entry.fileName());
            return outcome;
        }
        // Set when cancel was seen in the middle of a header of this file.
        if (m_canceled)
            return canceled();
        reporter.setProgressValue(index);
    }
    m_reporter = nullptr;
    reporter.closeProgress();

    outcome.records = m_records;
    outcome.summary = summaryText(m_records.size(), counts);
    return outcome;
}

MailFolderSource::FileResult MailFolderSource::ParseOneELMXFile(const QFileInfo& entry)
{
    // The ".emlx" ending is matched without regard to case.
    if (entry.isDir() || !entry.fileName().endsWith(QLatin1StringView(".emlx"), Qt::CaseInsensitive))
        return FileResult::Skipped;
    const MailHeaderReader::Result header = MailHeaderReader::read(entry.filePath());
    // Every status other than Read counts as unreadable, a file that is not a regular file
    // included.
    if (header.status != MailHeaderReader::Status::Read)
        return FileResult::Unreadable;
    for (const QString& line : header.lines) {
        // Once cancel was seen, the file's remaining headers are not parsed.
        if (m_canceled)
            break;
        if (isSelected(line))
            ParseEmailsFromLineOfELMXFile(line);
    }
    return header.cut ? FileResult::ReadInPart : FileResult::Read;
}

bool MailFolderSource::isSelected(const QString& line) const
{
    using namespace Qt::Literals::StringLiterals;
    // Each option adds its own prefixes; `scanOther` covers Bcc, Errors-to and Reply-to.
    return (m_options.scanFrom && startsWithAny(line, { "From: "_L1 }))
        || (m_options.scanTo && startsWithAny(line, { "To: "_L1 }))
        || (m_options.scanCC && startsWithAny(line, { "Cc: "_L1 }))
        || (m_options.scanOther && startsWithAny(line, { "Bcc: "_L1, "Errors-to: "_L1, "Reply-to: "_L1 }));
}

void MailFolderSource::ParseEmailsFromLineOfELMXFile(const QString& line)
{
    const qsizetype blank = line.indexOf(u' ');
    // A line without a blank has no value behind its header name.
    if (blank < 0)
        return;
    // The header name in front of the blank is ASCII, so its index counts code points too.
    const QStringList items = AddressListSplitter::split(QuTools::RightBut(line, qint32(blank + 1)));
    for (const QString& rawItem : items) {
        if (m_reporter && m_reporter->isCanceled()) {
            m_canceled = true;
            return;
        }
        QString item = rawItem.trimmed();
        // One left-to-right pass: three blanks in a row leave two.
        item.replace(QStringLiteral("  "), QStringLiteral(" "));
        // Empty items and items such as "undisclosed-recipients:;" give no record.
        if (item.isEmpty() || item.startsWith(QLatin1StringView("undisclosed"), Qt::CaseInsensitive))
            continue;
        const QString key = item.toLower();
        if (m_seenItems.contains(key))
            continue;
        m_seenItems.insert(key);

        const AddressItemParser::Parts parts = AddressItemParser::parse(item);
        // The fields follow the order of `headings()`: first name, last name under "Name", full
        // name, bare address, and the item as written.
        auto record = QuStringListRef::create();
        record->Append(parts.firstName);
        record->Append(parts.lastName);
        record->Append(parts.fullName);
        record->Append(parts.address);
        record->Append(item);
        m_records.append(record);
    }
}

SourceTestOutcome TestInFileUsingTigerMailbox(
    const QString& folder, const MailScanOptions& options, SourceTestReporter& reporter)
{
    // A fresh source per call, so no seen items or records carry over from an earlier scan.
    MailFolderSource source(options);
    return source.TestInFileUsingTigerMailbox(folder, reporter);
}
