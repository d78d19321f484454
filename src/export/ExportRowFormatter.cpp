/*
 * Builds each row in a byte buffer that is reused from row to row, then appends the row whole to
 * the caller's bytes. When the exporter offers a column layout, its columns are resolved once in
 * the constructor and each contact's values are gathered once per row. Otherwise each column's
 * value is looked up by name. Whether a row lost characters is told by comparing the encoder's
 * running replacement count before and after the row.
 */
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
    // The encoder's count runs over all rows, so only its change during this row tells whether
    // this row lost characters.
    const qsizetype replacedBefore = m_encoder.replacedCount();
    // The row is built in a buffer of its own and appended whole: one growth check per row
    // for the export's bytes, and a plain comparison per field here.
    char* row = m_row.data();
    qsizetype end = 0;
    // The line end is written without a room check, since the buffer starts with 1024 bytes and
    // never shrinks.
    for (const QChar c : TextExportFormat::LineEnd)
        row[end++] = char(c.unicode());
    const auto append = [&](QStringView value) {
        const qsizetype room = ExportTextEncoder::maxRowFieldBytes(value.size());
        // Growing to twice the bytes needed keeps resizes rare. For example, at end 100 with a
        // 100-unit value, room is 903 and the buffer grows to 2006. The row pointer is taken again
        // because resizing may move the data.
        if (m_row.size() - end < room) {
            m_row.resize(2 * (end + room));
            row = m_row.data();
        }
        end = m_encoder.writeRowField(row + end, value) - row;
    };
    const QStringList& names = m_exporter.columnNames();
    if (m_resolved) {
        m_resolved->gather(contact);
        for (qsizetype column = 0; column < names.size(); ++column)
            append(m_resolved->value(column));
    } else {
        for (const QString& name : names)
            append(m_exporter.GetValueForName(&contact, name));
    }
    bytes.append(row, end);
    return m_encoder.replacedCount() != replacedBefore;
}

namespace {

// This is only a hint to the processor. With compilers that lack the GCC builtin it does nothing.
void prefetchText(const QString& text)
{
#if defined(__GNUC__)
    __builtin_prefetch(text.constData());
#else
    Q_UNUSED(text);
#endif
}

} // namespace

void ExportRowFormatter::prefetch(const Contact& contact)
{
    for (const QString* text : { &contact.title, &contact.firstName, &contact.middleName, &contact.lastName,
             &contact.maidenName, &contact.nickname, &contact.companyName, &contact.department,
             &contact.jobTitle, &contact.birthday, &contact.note, &contact.homePage }) {
        prefetchText(*text);
    }
    for (const QList<LabeledValue>* entries : { &contact.phones, &contact.emails }) {
        for (const LabeledValue& entry : *entries) {
            prefetchText(entry.label);
            prefetchText(entry.value);
        }
    }
    for (const PostalAddress& address : contact.addresses) {
        for (const QString* text : { &address.label, &address.street, &address.city, &address.state,
                 &address.zip, &address.country, &address.countryCode }) {
            prefetchText(*text);
        }
    }
}
