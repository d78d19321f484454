#pragma once

#include "base/XmlValue.h"

#include <QList>

/// A list of the XML dictionary format: values in order, without keys.
class XmlList
{
public:
    static XmlListRef create() { return XmlListRef::create(); }

    qsizetype count() const { return m_items.size(); }
    XmlValue at(qsizetype index) const { return m_items.at(index); }
    void append(const XmlValue& value) { m_items.append(value); }
    void clear() { m_items.clear(); }

private:
    QList<XmlValue> m_items;
};
