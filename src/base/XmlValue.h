#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSharedPointer>
#include <QString>

#include <variant>

class XmlDict;
class XmlList;
/// Containers are shared by reference: storing one under two keys stores the same object.
using XmlDictRef = QSharedPointer<XmlDict>;
using XmlListRef = QSharedPointer<XmlList>;

/// A reference to a file or folder, kept as its absolute path.
struct XmlFileRef
{
    QString absolutePath;
    bool operator==(const XmlFileRef&) const = default;
};

/// A 24-bit colour held as 0xRRGGBB.
struct XmlColour
{
    quint32 rgb = 0;
    bool operator==(const XmlColour&) const = default;
};

/// A value of a kind the format has no element for (written as "false" or "null").
struct XmlOther
{
    QString description;
    bool operator==(const XmlOther&) const = default;
};

/// One value of the XML dictionary format. Containers compare by identity.
class XmlValue
{
public:
    enum class Kind {
        Nothing,
        Integer,
        Real,
        Date,
        Text,
        Dictionary,
        List,
        Bytes,
        File,
        Boolean,
        Colour,
        Other
    };

    XmlValue() = default;
    XmlValue(qint32 value)
        : m_value(value)
    { }
    XmlValue(double value)
        : m_value(value)
    { }
    XmlValue(const QDateTime& value)
        : m_value(value)
    { }
    XmlValue(const QString& value)
        : m_value(value)
    { }
    XmlValue(const char* value)
        : m_value(QString::fromUtf8(value))
    { }
    XmlValue(const XmlDictRef& value)
        : m_value(value)
    { }
    XmlValue(const XmlListRef& value)
        : m_value(value)
    { }
    XmlValue(const QByteArray& value)
        : m_value(value)
    { }
    XmlValue(const XmlFileRef& value)
        : m_value(value)
    { }
    XmlValue(bool value)
        : m_value(value)
    { }
    XmlValue(const XmlColour& value)
        : m_value(value)
    { }
    XmlValue(const XmlOther& value)
        : m_value(value)
    { }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNothing() const { return kind() == Kind::Nothing; }

    /// Each accessor gives the empty value of its type when the kind differs.
    qint32 toInt() const { return get<qint32>(); }
    double toReal() const { return get<double>(); }
    QDateTime toDate() const { return get<QDateTime>(); }
    QString toText() const { return get<QString>(); }
    XmlDictRef toDict() const { return get<XmlDictRef>(); }
    XmlListRef toList() const { return get<XmlListRef>(); }
    QByteArray toBytes() const { return get<QByteArray>(); }
    XmlFileRef toFile() const { return get<XmlFileRef>(); }
    bool toBool() const { return get<bool>(); }
    XmlColour toColour() const { return get<XmlColour>(); }

    bool operator==(const XmlValue&) const = default;

private:
    template <typename T> T get() const
    {
        const T* value = std::get_if<T>(&m_value);
        return value ? *value : T();
    }

    // The order follows Kind.
    std::variant<std::monostate, qint32, double, QDateTime, QString, XmlDictRef, XmlListRef, QByteArray,
        XmlFileRef, bool, XmlColour, XmlOther>
        m_value;
};
