#include "export/ExportRowFormatter.h"

#include "export/QuABExporter.h"
#include "export/TextExportFormat.h"

ExportRowFormatter::ExportRowFormatter(const QuABExporter& exporter, ExportEncoding encoding)
    : m_exporter(exporter)
    , m_encoder(encoding)
    , m_row(1024, Qt::Uninitialized) // grows with the longest row
{
    if (const ColumnLayout* layout = exporter.columnLayout())
        m_resolved.emplace(*layout, exporter.columnNames());
}

bool ExportRowFormatter::appendRow(QByteArray& bytes, const Contact& contact)
{
    const qsizetype replacedBefore = m_encoder.replacedCount();
    // The row is built in a buffer of its own and appended whole: one growth check per row
    // for the export's bytes rather than one per field.
    qsizetype end = 0;
    for (const QChar c : TextExportFormat::LineEnd)
        m_row[end++] = char(c.unicode());
    const QStringList& names = m_exporter.columnNames();
    if (m_resolved) {
        m_resolved->gather(contact);
        for (qsizetype column = 0; column < names.size(); ++column)
            end = m_encoder.writeRowField(m_row, end, m_resolved->value(column));
    } else {
        for (const QString& name : names)
            end = m_encoder.writeRowField(m_row, end, m_exporter.GetValueForName(&contact, name));
    }
    bytes.append(m_row.constData(), end);
    return m_encoder.replacedCount() != replacedBefore;
}
