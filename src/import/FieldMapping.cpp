/*
 * Stores column numbers under text keys in a list kept in insertion order; each lookup or update
 * scans it from the front.
 */
#include "FieldMapping.h"

QString FieldMapping::key(int fieldCode, int slot, const QString& label)
{
    return QString::number(fieldCode) + u'/' + QString::number(slot) + u'/' + label;
}

void FieldMapping::set(const QString& key, int column)
{
    for (Entry& entry : m_entries) {
        if (entry.key == key) {
            entry.column = column;
            return;
        }
    }
    // Only a key not yet present grows the list, so every key appears at most once.
    m_entries.append({ key, column });
}

int FieldMapping::column(const QString& key) const
{
    for (const Entry& entry : m_entries) {
        if (entry.key == key)
            return entry.column;
    }
    return -1;
}
