/*
 * Presents a shared record set as a two-column table. The tick column reads and writes each
 * record's own selected flag, and the summary column is built from the record each time a cell is
 * asked for. setRecords resets the whole model, and setReadOnly greys the tick column and makes
 * setTicked refuse changes. Edits from the view and from the window both go through setTicked,
 * which reports each change to views and through tickChanged.
 */
#include "PreviewRecordModel.h"

#include "PreviewText.h"

#include <QColor>

#include <algorithm>

namespace {
// Every second row is tinted so that long rows stay easy to follow.
const QColor OddRowTint(0xE1, 0xEB, 0xFF);
} // namespace

PreviewRecordModel::PreviewRecordModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void PreviewRecordModel::setRecords(const RecordSetPtr& records)
{
    // The begin/end pair tells attached views to drop every index and cached row before the set
    // changes under them.
    beginResetModel();
    m_records = records;
    endResetModel();
}

QuStringListRef PreviewRecordModel::recordAt(int row) const
{
    // A null set, a negative row or a row past the end gives a null record, which every caller
    // checks before use.
    if (!m_records || row < 0 || row >= m_records->count())
        return {};
    return m_records->records.at(row);
}

void PreviewRecordModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Only the tick column changes its flags, so only its cells are reported; with no rows,
    // index(0, ...) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, UseColumn), index(rowCount() - 1, UseColumn));
}

bool PreviewRecordModel::setTicked(int row, bool ticked)
{
    const QuStringListRef record = recordAt(row);
    if (!record || m_readOnly)
        return false;
    // The flag is written on the shared record itself, so the set the import reads sees the tick
    // at once.
    record->SetSelected(ticked);
    const QModelIndex cell = index(row, UseColumn);
    emit dataChanged(cell, cell, { Qt::CheckStateRole });
    emit tickChanged(row);
    return true;
}

qsizetype PreviewRecordModel::tickedCount() const
{
    if (!m_records)
        return 0;
    // Recounts on every call by walking all records; a null entry counts as unticked.
    return std::count_if(m_records->records.cbegin(), m_records->records.cend(),
        [](const QuStringListRef& record) { return record && record->IsSelected(); });
}

int PreviewRecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : m_records->count();
}

int PreviewRecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PreviewRecordModel::data(const QModelIndex& index, int role) const
{
    const QuStringListRef record = recordAt(index.row());
    if (!record)
        return {};
    switch (role) {
    case Qt::CheckStateRole:
        if (index.column() == UseColumn)
            return record->IsSelected() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DisplayRole:
        if (index.column() == SummaryColumn)
            return PreviewText::summary(*record);
        return {};
    case Qt::BackgroundRole:
        // Odd rows (1, 3, 5, ...) get the tint and even rows stay white.
        return index.row() % 2 == 1 ? OddRowTint : QColor(Qt::white);
    default:
        return {};
    }
}

bool PreviewRecordModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != UseColumn)
        return false;
    return setTicked(index.row(), value.toInt() == Qt::Checked);
}

Qt::ItemFlags PreviewRecordModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() != UseColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_readOnly) // a greyed box shows that the tick no longer counts
        return Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QVariant PreviewRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == UseColumn)
        return QStringLiteral("Use");
    if (section == SummaryColumn)
        return QStringLiteral("Summary");
    return {};
}
