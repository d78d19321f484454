#pragma once

#include "import/RecordSet.h"

#include <QAbstractTableModel>

/// The rows of the preview's records list over one shared record set: column 0 is the
/// record's tick (its selected flag itself, not a copy), column 1 the one-line summary.
/// Summaries are made when a row is drawn, so a set of a million records opens at once.
///
/// The model can be made read-only: then no tick can be changed, because the set no longer
/// is the one the import reads.
class PreviewRecordModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { UseColumn = 0, SummaryColumn = 1 };

    explicit PreviewRecordModel(QObject* parent = nullptr);

    /// Shows the set (or none) and forgets every row shown before.
    void setRecords(const RecordSetPtr& records);
    const RecordSetPtr& records() const { return m_records; }
    /// The record of the row; null outside the rows.
    QuStringListRef recordAt(int row) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    /// Ticks or clears the row's record; false when the row does not exist or the model is
    /// read-only.
    bool setTicked(int row, bool ticked);
    /// The number of ticked rows.
    qsizetype tickedCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    /// A tick was changed through the model (by the user or by setTicked).
    void tickChanged(int row);

private:
    RecordSetPtr m_records;
    bool m_readOnly = false;
};
