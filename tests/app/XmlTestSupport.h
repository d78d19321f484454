/*
 * Helpers shared by the XML tests: they locate and read test data files, compare texts with a
 * report of the first differing line, take a text snapshot of a dictionary and build a list from
 * literal values.
 */
#pragma once

#include "app/XMLDictionary.h"
#include "app/XmlDict.h"
#include "app/XmlList.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace xmltest {

inline QString dataPath(const QString& name)
{
    // APP_TEST_DATA is a macro supplied at build time; the name is appended after a slash.
    return QStringLiteral(APP_TEST_DATA "/") + name;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

/// Equal, or a message that names the first differing line.
inline ::testing::AssertionResult sameText(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray al = i < a.size() ? a.at(i) : QByteArray("<end>");
        const QByteArray el = i < e.size() ? e.at(i) : QByteArray("<end>");
        if (al != el) {
            return ::testing::AssertionFailure()
                << "first difference at line " << i + 1 << "\n  actual:   \"" << al.toStdString()
                << "\"\n  expected: \"" << el.toStdString() << "\"";
        }
    }
    return ::testing::AssertionFailure() << "texts differ";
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
