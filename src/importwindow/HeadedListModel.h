#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

/// A read-only list of texts with a column heading, for a one-column list view. The view
/// shows each text as plain text, however many rows it holds, without measuring them all.
///
/// Texts can be added at the end while the list is shown, so a long list fills in as its
/// texts arrive. Each addition is kept as it came: a list of a million texts is never copied
/// into a larger one to grow.
class HeadedListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit HeadedListModel(const QString& heading, QObject* parent = nullptr);

    /// Shows these texts instead of the ones before.
    void setStringList(const QStringList& texts);
    /// Adds the texts after the last row.
    void appendStrings(const QStringList& texts);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString m_heading;
    QList<QStringList> m_parts; // the texts, in the order they were added
    QList<int> m_partEnds; // for each part, the row after its last one
};
