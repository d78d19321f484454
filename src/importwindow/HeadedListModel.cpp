/*
 * Stores the texts as parts, one for each non-empty setStringList or appendStrings call, with
 * m_partEnds holding each part's running end row. rowCount is the last end, and data finds a row's
 * part by binary search over the ends.
 */
#include "HeadedListModel.h"

#include <algorithm>

HeadedListModel::HeadedListModel(const QString& heading, QObject* parent)
    : QAbstractListModel(parent)
    , m_heading(heading)
{ }

void HeadedListModel::setStringList(const QStringList& texts)
{
    beginResetModel();
    m_parts.clear();
    m_partEnds.clear();
    // An empty list adds no part, so no two ends are ever equal.
    if (!texts.isEmpty()) {
        m_parts.append(texts);
        m_partEnds.append(int(texts.size()));
    }
    endResetModel();
}

void HeadedListModel::appendStrings(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    m_parts.append(texts);
    // The ends stay ascending because each new end is the old row count plus the new texts: parts
    // of 3 and then 2 texts give ends 3 and 5.
    m_partEnds.append(first + int(texts.size()));
    endInsertRows();
}

int HeadedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_partEnds.isEmpty() ? 0 : m_partEnds.last();
}

QVariant HeadedListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // upper_bound finds the first end above the row. With ends 3 and 5, row 4 lands in part 1,
    // which starts at row 3, so the text at index 1 of that part is shown.
    const auto end = std::upper_bound(m_partEnds.cbegin(), m_partEnds.cend(), row);
    const qsizetype part = end - m_partEnds.cbegin();
    const int partStart = part == 0 ? 0 : m_partEnds.at(part - 1);
    return m_parts.at(part).at(row - partStart);
}

QVariant HeadedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return QAbstractListModel::headerData(section, orientation, role);
}

Qt::ItemFlags HeadedListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
