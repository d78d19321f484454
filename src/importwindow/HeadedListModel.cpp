#include "HeadedListModel.h"

HeadedListModel::HeadedListModel(const QString& heading, QObject* parent)
    : QStringListModel(parent)
    , m_heading(heading)
{ }

QVariant HeadedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return QStringListModel::headerData(section, orientation, role);
}

Qt::ItemFlags HeadedListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
