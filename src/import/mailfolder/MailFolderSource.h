#pragma once

#include "base/QuStringList.h"
#include "import/SourceTestOutcome.h"
#include "import/mailfolder/MailScanOptions.h"

#include <QList>
#include <QSet>
#include <QString>

class QFileInfo;
class SourceTestReporter;

/// Turns a folder of mail messages (one message per ".emlx" file) into address records:
/// every distinct address item of the address headers that the options select becomes one
/// record of first name, last name, full name, bare address and the item as written.
/// Items are compared without regard to letter case; items that begin with "undisclosed"
/// are skipped. One instance serves one scan.
class MailFolderSource
{
public:
    enum class FileResult {
        /// Not a message file (a folder, or a name without ".emlx"); not counted.
        Skipped,
        Read,
        /// Read, but the header was longer than the reader's cap and was cut.
        ReadInPart,
        /// A message file that could not be read: not a regular file, or open or read failed.
        Unreadable,
    };

    explicit MailFolderSource(const MailScanOptions& options);
    virtual ~MailFolderSource() = default;

    /// Scans the folder on the calling (worker) thread, reporting progress and errors through
    /// the reporter and checking its cancel flag once per file and once per address item. A path that is not
    /// a folder gives no records, so records of an earlier source can't be imported by mistake.
    SourceTestOutcome TestInFileUsingTigerMailbox(const QString& folder, SourceTestReporter& reporter);

    /// Reads the header block of one folder entry and hands each selected header on.
    virtual FileResult ParseOneELMXFile(const QFileInfo& entry);

    /// Cuts one whole header line ("To: Ann <ann@example.org>, ...") into address items and
    /// appends a record for each item not seen before in this scan.
    void ParseEmailsFromLineOfELMXFile(const QString& line);

    const QList<QuStringListRef>& records() const { return m_records; }

    /// "First Name", "Name", "Full Name", "Address", "Original Address".
    static QuStringListRef headings();

private:
    bool isSelected(const QString& line) const;

    MailScanOptions m_options;
    // The scan's reporter, so that a header of many items can be stopped in the middle.
    const SourceTestReporter* m_reporter = nullptr;
    bool m_canceled = false;
    QSet<QString> m_seenItems;
    QList<QuStringListRef> m_records;
};

/// The mail folder test job: scans the folder with the given options.
SourceTestOutcome TestInFileUsingTigerMailbox(
    const QString& folder, const MailScanOptions& options, SourceTestReporter& reporter);
