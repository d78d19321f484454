#pragma once

#include "base/XmlValue.h"

#include <QHash>
#include <QStringList>

/// A dictionary of the XML dictionary format: text keys in insertion order. Replacing a
/// value keeps its key's place.
class XmlDict
{
public:
    static XmlDictRef create() { return XmlDictRef::create(); }

    qsizetype count() const { return m_keys.size(); }
    QString keyAt(qsizetype index) const { return m_keys.at(index); }
    XmlValue valueAt(qsizetype index) const { return m_values.value(m_keys.at(index)); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    /// The value under the key; nothing when the key is absent.
    XmlValue value(const QString& key) const { return m_values.value(key); }
    void insert(const QString& key, const XmlValue& value)
    {
        if (!m_values.contains(key))
            m_keys.append(key);
        m_values.insert(key, value);
    }
    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }

private:
    QStringList m_keys;
    QHash<QString, XmlValue> m_values;
};
