#pragma once

#include "addressbook/Contact.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class ExportProgressProtocol;
class ExportRowFormatter;
class QIODevice;

/// The rows of a text export as the bytes the file holds, each led by its line end, prepared
/// before the first byte is written.
///
/// Preparing hands out blocks of contacts to a few threads, each with a row formatter of its
/// own, and keeps every block's rows in one byte array. Only the calling thread talks to the
/// progress protocol: it makes the check of every CheckInterval-th contact, in order, once all
/// contacts before it are prepared, so progress and cancel behave as on one thread.
class PreparedExportRows
{
public:
    using FormatterFactory = std::function<std::unique_ptr<ExportRowFormatter>()>;

    static constexpr qsizetype DefaultBlockRows = 512;
    /// Up to four threads: rows take memory bandwidth as much as computation.
    static int defaultThreadCount();

    explicit PreparedExportRows(
        int threadCount = defaultThreadCount(), qsizetype blockRows = DefaultBlockRows);

    /// Prepares a row for each of \a contacts with formatters from \a makeFormatter (called
    /// on the thread that uses it), checking \a progress as the export protocol does. Returns
    /// false when a check saw a cancel; the rows before that check are kept. An exception from
    /// a formatter comes out here once every thread has stopped.
    bool prepare(const QList<Contact>& contacts, const FormatterFactory& makeFormatter,
        ExportProgressProtocol& progress);

    /// How many rows are prepared.
    qsizetype size() const { return m_size; }
    /// The prepared rows that lost characters to the encoding, in ascending order.
    const QList<qsizetype>& lossyRows() const { return m_lossyRows; }
    /// Where \a row (its line end) starts in the bytes of all rows; size() gives their end.
    qsizetype offsetOf(qsizetype row) const;
    /// Writes the bytes of the rows from offset \a from up to \a to. False on a write error.
    bool write(QIODevice& device, qsizetype from, qsizetype to) const;

private:
    struct Block
    {
        QByteArray bytes;
        QList<qsizetype> rowStarts; // in bytes, and its end after the last row
        QList<qsizetype> lossyRows;
        qsizetype offset = 0; // of bytes among all rows, once prepared
    };

    void finish(qsizetype rowCount);

    int m_threadCount;
    qsizetype m_blockRows;
    std::vector<Block> m_blocks; // one per thread at a time while preparing
    qsizetype m_size = 0;
    QList<qsizetype> m_lossyRows;
};
