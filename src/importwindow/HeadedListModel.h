#pragma once

#include <QStringListModel>

/// A read-only list of texts with a column heading, for a one-column list view. The view
/// shows each text as plain text, however many rows it holds, without measuring them all.
class HeadedListModel : public QStringListModel
{
    Q_OBJECT

public:
    explicit HeadedListModel(const QString& heading, QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString m_heading;
};
