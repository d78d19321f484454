#pragma once

#include "base/XMLDictionary.h"
#include "base/XmlDict.h"
#include "base/XmlList.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace xmltest {

inline QString dataPath(const QString& name)
{
    return QStringLiteral(APP_TEST_DATA "/") + name;
}

/// The dictionary's property-list text: a deep snapshot to compare before and after.
inline QByteArray snapshot(const XmlDictRef& dict, bool propertyList = false)
{
    QByteArray text;
    XMLDictionary::ExportXMLString(dict, propertyList, &text);
    return text;
}

inline XmlListRef listOf(std::initializer_list<XmlValue> items)
{
    XmlListRef list = XmlList::create();
    for (const XmlValue& item : items)
        list->append(item);
    return list;
}

} // namespace xmltest
