#pragma once

#include "export/ColumnLayout.h"
#include "export/ExportEncoding.h"
#include "export/ExportTextEncoder.h"

#include <QByteArray>

#include <optional>

class QuABExporter;

/// Turns contacts into the rows of a text export, as the bytes the file holds: the line end
/// that leads each row, then its fields, framed and encoded. It keeps buffers from row to row,
/// so it serves one thread; an export on several threads gives each its own.
class ExportRowFormatter
{
public:
    /// \a exporter gives the columns and their values; it must outlive the formatter.
    ExportRowFormatter(const QuABExporter& exporter, ExportEncoding encoding);

    /// Appends the line end and the row of \a contact to \a bytes. Returns true when the
    /// encoding lacked characters of the row, which became "?".
    bool appendRow(QByteArray& bytes, const Contact& contact);

    /// Has the processor load the texts of \a contact, whose row comes a few rows later:
    /// a contact's texts lie scattered in memory, and waiting for them costs a row more than
    /// formatting it does.
    static void prefetch(const Contact& contact);

private:
    const QuABExporter& m_exporter;
    std::optional<ResolvedColumns> m_resolved;
    ExportTextEncoder m_encoder;
    QByteArray m_row; // the row being built; its size is only its room
};
