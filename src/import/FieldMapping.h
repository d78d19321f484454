#pragma once

#include <QList>
#include <QString>

/// Which source column fills which address book field. Keys are "code/slot/label"
/// (e.g. "16/2/Mobile"). Entries keep the order in which the import window sends them:
/// that order decides the order of labelled values in a contact and which of two address
/// parts of the same kind wins.
class FieldMapping
{
public:
    struct Entry
    {
        QString key;
        int column = 0;
        bool operator==(const Entry&) const = default;
    };

    /// The key of a mapping entry, as the import window builds it.
    static QString key(int fieldCode, int slot, const QString& label);

    /// Stores the column under the key. A key already present keeps its place and takes the
    /// new column; a new key goes after the others.
    void set(const QString& key, int column);
    void clear() { m_entries.clear(); }

    const QList<Entry>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    /// The column stored under the key, or -1.
    int column(const QString& key) const;

    bool operator==(const FieldMapping&) const = default;

private:
    QList<Entry> m_entries;
};
