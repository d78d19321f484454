#include "export/QuABExporter.h"

#include "export/ColumnLayout.h"
#include "export/ContactLookups.h"
#include "export/ExportProgressDriver.h"
#include "export/ExportProgressProtocol.h"
#include "export/ExportTextEncoder.h"
#include "export/TextExportFormat.h"

#include <QDir>
#include <QIODevice>
#include <QSaveFile>

#include <optional>

namespace {

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    return device.write(bytes) == bytes.size();
}

// The device's own reason; each DoExport says which file it was about.
ExportResult writeError(QIODevice& device)
{
    return ExportResult::failed(device.errorString());
}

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
    } else if (!file.commit()) { // flushes the last bytes, so a full disk may show only here
        failed = true;
        reason = file.errorString();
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
    bool canceled = false;

    // Every value is computed before the first byte is written. A row is kept as its framed,
    // encoded line rather than as separate texts: the same values in a fraction of the memory.
    progress.SetText(QStringLiteral("Preparing Data..."));
    ExportTextEncoder encoder(encoding);
    std::optional<ResolvedColumns> resolved;
    if (const ColumnLayout* layout = columnLayout())
        resolved.emplace(*layout, fieldNames);
    QList<QByteArray> rows;
    rows.reserve(contacts.size());
    QList<qsizetype> replacedRows;
    QString line;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (ExportProgressDriver::canceledAt(progress, i)) {
            canceled = true;
            break;
        }
        line.resize(0); // keeps its capacity for the next row
        appendRow(line, contacts[i], resolved ? &*resolved : nullptr);
        const qsizetype replacedBefore = encoder.replacedCount();
        QByteArray bytes = encoder.encode(line);
        if (encoder.replacedCount() != replacedBefore)
            replacedRows.append(i);
        bytes.squeeze();
        rows.append(std::move(bytes));
    }

    progress.SetText(QStringLiteral("Writing Data..."));
    if (!writeAll(device, encoder.encode(TextExportFormat::headingLine(fieldNames))))
        return writeError(device);

    const QByteArray lineEnd = TextExportFormat::LineEnd.toLatin1();
    qsizetype written = 0;
    for (; written < rows.size(); ++written) {
        // The line end goes out before the check, so a cancel here leaves it as the last bytes.
        if (!writeAll(device, lineEnd))
            return writeError(device);
        if (ExportProgressDriver::canceledAt(progress, written)) {
            canceled = true;
            break;
        }
        if (!writeAll(device, rows[written]))
            return writeError(device);
    }
    ExportResult result = canceled ? ExportResult::canceled() : ExportResult::completed();
    result.setCounts(written, replacedRows);
    return result;
}

void QuABExporter::appendRow(QString& line, const Contact& contact, ResolvedColumns* resolved) const
{
    if (!resolved) {
        for (const QString& name : fieldNames)
            TextExportFormat::appendRowField(line, GetValueForName(&contact, name));
        return;
    }
    resolved->gather(contact);
    for (qsizetype column = 0; column < fieldNames.size(); ++column)
        TextExportFormat::appendRowField(line, resolved->value(column));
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
