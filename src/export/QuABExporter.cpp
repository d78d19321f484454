#include "export/QuABExporter.h"

#include "export/ContactLookups.h"
#include "export/ExportProgressDriver.h"
#include "export/ExportProgressProtocol.h"
#include "export/ExportRowFormatter.h"
#include "export/ExportTextEncoder.h"
#include "export/PreparedExportRows.h"
#include "export/TextExportFormat.h"
#include "export/WriteFailure.h"

#include <QDir>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

#include <memory>

namespace {

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    WriteFailure::begin();
    return device.write(bytes) == bytes.size();
}

// Right after the failed write; each DoExport says which file it was about.
ExportResult writeError(QIODevice& device)
{
    return ExportResult::failed(WriteFailure::reason(device));
}

/// Has the system start writing a file's bytes to disk every few megabytes as they come,
/// rather than all at once in the flush of the commit: the disk then works while the rest is
/// written, and the commit waits for less. For other devices, and off Linux, it does nothing.
class EarlyWriteback
{
public:
    explicit EarlyWriteback(QIODevice& device)
        : m_file(qobject_cast<QFileDevice*>(&device))
    { }

    /// After each write. False when the bytes buffered for the file could not be handed on.
    bool written()
    {
#if defined(Q_OS_LINUX)
        if (!m_file || m_file->handle() < 0 || m_file->pos() - m_started < Chunk)
            return true;
        if (!m_file->flush())
            return false;
        const qint64 end = m_file->pos();
        // Only a hint: should the system decline, the commit's flush writes these bytes as well.
        sync_file_range(m_file->handle(), m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
        m_started = end;
#endif
        return true;
    }

private:
    static constexpr qint64 Chunk = 4 << 20;

    QFileDevice* m_file;
    qint64 m_started = 0;
};

} // namespace

ExportResult QuABExporter::DoExport(const QList<Contact>& contacts, const QString& fileName,
    ExportEncoding encoding, ExportProgressProtocol& progress) const
{
    ExportProgressDriver::start(progress, contacts.size());

    // A temporary file renamed over the target at the end: a failed export leaves an
    // existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        progress.Close();
        return ExportResult::failed(QStringLiteral("The file \"%1\" could not be created: %2")
                                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }

    ExportResult result = writeExport(contacts, file, encoding, progress);
    bool failed = result.isFailure();
    QString reason = result.errorString();
    if (failed) {
        file.cancelWriting();
    } else {
        WriteFailure::begin();
        if (!file.commit()) { // flushes the last bytes, so a full disk may show only here
            failed = true;
            reason = WriteFailure::reason(file);
        }
    }
    if (failed) {
        result = ExportResult::failed(QStringLiteral("The file \"%1\" could not be written: %2")
                                          .arg(QDir::toNativeSeparators(fileName), reason));
    }
    progress.Close();
    return result;
}

ExportResult QuABExporter::DoExport(const QList<Contact>& contacts, QIODevice* device,
    ExportEncoding encoding, ExportProgressProtocol& progress) const
{
    ExportProgressDriver::start(progress, contacts.size());
    if (!device || !device->isWritable()) {
        progress.Close();
        return ExportResult::failed(QStringLiteral("The export file is not open for writing."));
    }
    ExportResult result = writeExport(contacts, *device, encoding, progress);
    if (result.isFailure())
        result = ExportResult::failed(
            QStringLiteral("The export could not be written: %1").arg(result.errorString()));
    progress.Close();
    return result;
}

ExportResult QuABExporter::writeExport(const QList<Contact>& contacts, QIODevice& device,
    ExportEncoding encoding, ExportProgressProtocol& progress) const
{
    // Every value is computed before the first byte is written. A row is kept as its framed,
    // encoded line rather than as separate texts: the same values in a fraction of the memory.
    progress.SetText(QStringLiteral("Preparing Data..."));
    PreparedExportRows rows;
    const bool canceled = !rows.prepare(
        contacts, [this, encoding] { return std::make_unique<ExportRowFormatter>(*this, encoding); },
        progress);

    progress.SetText(QStringLiteral("Writing Data..."));
    if (!writeAll(device, ExportTextEncoder(encoding).encode(TextExportFormat::headingLine(fieldNames))))
        return writeError(device);

    // Each check comes between a row's line end and the row, so a cancel leaves the line end as
    // the last bytes; the rows between two checks go out in one write.
    EarlyWriteback writeback(device);
    qsizetype written = 0;
    qsizetype from = 0;
    bool stopped = false;
    for (; written < rows.size(); written += ExportProgressDriver::CheckInterval) {
        const qsizetype lineEndEnd = rows.offsetOf(written) + TextExportFormat::LineEnd.size();
        WriteFailure::begin();
        if (!rows.write(device, from, lineEndEnd) || !writeback.written())
            return writeError(device);
        from = lineEndEnd;
        if (ExportProgressDriver::canceledAt(progress, written)) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        WriteFailure::begin();
        if (!rows.write(device, from, rows.offsetOf(rows.size())))
            return writeError(device);
        written = rows.size();
    }
    WriteFailure::begin();
    if (!WriteFailure::flushed(device))
        return writeError(device);
    ExportResult result = canceled || stopped ? ExportResult::canceled() : ExportResult::completed();
    result.setCounts(written, rows.lossyRows());
    return result;
}

QString QuABExporter::GetABDataForLabel(const QList<LabeledValue>& data, QStringView label)
{
    return ContactLookups::GetABDataForLabel(data, label);
}

QString QuABExporter::GetABAddressDataForLabel(
    const QList<PostalAddress>& data, QStringView label, QStringView part)
{
    return ContactLookups::GetABAddressDataForLabel(data, label, part);
}
