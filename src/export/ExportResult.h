#pragma once

#include <QList>
#include <QString>

#include <algorithm>

/// What an export ended with. A cancelled export is no failure: the file keeps what was
/// written before the cancel. Only a failure carries an error string for the window to show.
class ExportResult
{
public:
    enum class Status {
        Completed,
        Canceled,
        Failed,
    };

    static ExportResult completed() { return ExportResult(Status::Completed, QString()); }
    static ExportResult canceled() { return ExportResult(Status::Canceled, QString()); }
    static ExportResult failed(const QString& errorString)
    {
        return ExportResult(Status::Failed, errorString);
    }

    Status status() const { return m_status; }
    bool isFailure() const { return m_status == Status::Failed; }
    QString errorString() const { return m_errorString; }

    /// How many contacts have their row in the file; 0 when a failure kept no file.
    int writtenCount() const { return m_writtenCount; }
    void setWrittenCount(int count) { m_writtenCount = count; }

    /// Written contacts whose text held characters the file's encoding lacks; each such
    /// character was written as "?". firstReplacedIndex() is the first one's index in the
    /// exported list, -1 when there is none.
    int replacedCount() const { return m_replacedCount; }
    int firstReplacedIndex() const { return m_firstReplacedIndex; }
    void setReplaced(int count, int firstIndex)
    {
        m_replacedCount = count;
        m_firstReplacedIndex = firstIndex;
    }
    /// Sets both counts from the rows written and the (ascending) indexes of the prepared rows
    /// that lost characters; rows prepared but not written don't count.
    void setCounts(qsizetype written, const QList<qsizetype>& replacedRows)
    {
        setWrittenCount(int(written));
        const int count = countBelow(replacedRows, written);
        setReplaced(count, count > 0 ? int(replacedRows.first()) : -1);
    }

    /// Written contacts with a text longer than a worksheet cell holds (Excel only), of which
    /// the cell kept the start. firstCutIndex() is the first one's index in the exported list,
    /// -1 when there is none.
    int cutCount() const { return m_cutCount; }
    int firstCutIndex() const { return m_firstCutIndex; }
    /// Sets them from the rows written and the (ascending) indexes of the prepared rows with a
    /// text that was cut.
    void setCut(qsizetype written, const QList<qsizetype>& cutRows)
    {
        m_cutCount = countBelow(cutRows, written);
        m_firstCutIndex = m_cutCount > 0 ? int(cutRows.first()) : -1;
    }

private:
    static int countBelow(const QList<qsizetype>& rows, qsizetype written)
    {
        return int(std::lower_bound(rows.begin(), rows.end(), written) - rows.begin());
    }

    ExportResult(Status status, const QString& errorString)
        : m_status(status)
        , m_errorString(errorString)
    { }

    Status m_status;
    QString m_errorString;
    int m_writtenCount = 0;
    int m_replacedCount = 0;
    int m_firstReplacedIndex = -1;
    int m_cutCount = 0;
    int m_firstCutIndex = -1;
};
