/*
 * Turns a dictionary of XmlValue entries into the text of a property list or an xmldict document,
 * and saves that text to a device or a file. buildXmlText runs a DocumentWriter over the
 * dictionary. The writer puts the prologue in by hand, then walks the containers recursively
 * through the Storage routines, writing each key and value with a QXmlStreamWriter into a QBuffer
 * over the output array. A problem found at any depth is thrown as a WriteFailure and caught once
 * in buildXmlText, which turns it, like running out of memory, into a Result. ExportXMLString adds
 * reporting, and both SaveXML overloads build the whole text before writing a byte.
 */
#include "XMLDictionary.h"

#include "base/ProblemReporter.h"
#include "base/XmlDict.h"
#include "base/XmlList.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <new>

namespace {

const QString lineEnd = QStringLiteral("\n");
// Base64 text is cut into lines of this many characters, each line indented on its own. The reader
// strips whitespace before decoding, so where the cuts fall does not matter to it.
constexpr int base64LineLength = 45;

// Written verbatim after the XML declaration; the stream writer itself never emits a DOCTYPE.
const char plistDoctype[] = "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
const char xmldictDoctype[] = "<!DOCTYPE xmldict PUBLIC \"-//Brackwater//DTD XMLDICT 1.1//EN\" "
                              "\"https://brackwater.example/DTDs/XMLDictionary-1.1.dtd\">";

// What stops a document from being written; carried out of the recursion as an exception
// so that every depth ends the export the same way.
struct WriteFailure
{
    QString reason;
};

bool isXmlChar(char32_t c)
{
    // These are the characters XML 1.0 allows: tab, LF, CR and the ranges that leave out
    // surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML 1.0 cannot hold C0 controls other than tab, LF and CR, unpaired surrogates or
// U+FFFE/U+FFFF, not even as character references. Such text is refused, not altered.
void checkXmlText(const QString& text, const QString& what)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        bool held = false;
        // A high surrogate followed by a low one is one code point, and both units are consumed. A
        // surrogate on its own falls to the else branch and is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            held = true;
            ++i;
        } else {
            held = !QChar::isSurrogate(c) && isXmlChar(c);
        }
        if (!held) {
            // The code is upper-case hex padded to four digits: U+0001 reads "0001", while U+1F600
            // stays "1F600".
            const QString code = QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw WriteFailure {
                QStringLiteral("%1 holds the character U+%2, which an XML file cannot hold.").arg(what, code)
            };
        }
    }
}

// The container object itself: the same object under two keys has one identity.
const void* containerIdentity(const XmlValue& value)
{
    // A dictionary or list value whose reference is null gives nullptr here, which writeValue
    // takes as a missing container.
    if (value.kind() == XmlValue::Kind::Dictionary)
        return value.toDict().data();
    return value.toList().data();
}

class DocumentWriter
{
public:
    // m_buffer is declared before m_xml, so it is built first and m_xml can take its address.
    // Append keeps whatever the array already holds.
    DocumentWriter(QByteArray* out, bool propertyList)
        : m_buffer(out)
        , m_xml(&m_buffer)
        , m_propertyList(propertyList)
    {
        m_buffer.open(QIODevice::WriteOnly | QIODevice::Append);
        // Auto formatting stays off because IndentNode places every newline and tab itself.
        m_xml.setAutoFormatting(false);
    }

    void write(const XmlDictRef& dictionary)
    {
        // The declaration and the DOCTYPE go straight into the buffer before m_xml has written
        // anything, so they come first in the output.
        m_buffer.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        m_buffer.write(m_propertyList ? plistDoctype : xmldictDoctype);
        m_buffer.write("\n");
        const XmlValue storage(dictionary);
        // For a plist holding key "a" with integer 1, the lines are: <plist version="1.0">,
        // <dict>, a tab and <key>a</key>, a tab and <integer>1</integer>, </dict>, </plist>. A
        // final line end follows.
        if (m_propertyList) {
            m_xml.writeStartElement(QStringLiteral("plist"));
            m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
            IndentNode(0);
            m_xml.writeStartElement(QStringLiteral("dict"));
            ParseStorage(storage, 1);
            IndentNode(0);
            m_xml.writeEndElement();
            IndentNode(0);
            m_xml.writeEndElement();
        } else {
            // The xmldict root holds the entries itself at level 1, with no dict element in
            // between.
            m_xml.writeStartElement(QStringLiteral("xmldict"));
            m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
            ParseStorage(storage, 1);
            IndentNode(0);
            m_xml.writeEndElement();
        }
        m_xml.writeCharacters(lineEnd);
        // A failure of the underlying device during any of the writes above shows up here as
        // hasError.
        if (m_xml.hasError())
            throw WriteFailure { QStringLiteral("The XML text could not be built.") };
    }

private:
    // Starts a fresh line indented by one tab per level; level 0 gives only the line end.
    void IndentNode(int level) { m_xml.writeCharacters(lineEnd + QString(level, QLatin1Char('\t'))); }

    // Characters with every CR as a character reference: a parser turns a raw CR into LF.
    void writeText(const QString& text, const QString& what)
    {
        checkXmlText(text, what);
        // "a\rb" splits into "a" and "b" and is written as a, &#13;, b. A text that is only "\r"
        // gives two empty pieces, so only the reference is written.
        const QStringList pieces = text.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                m_xml.writeEntityReference(QStringLiteral("#13"));
            if (!pieces.at(i).isEmpty())
                m_xml.writeCharacters(pieces.at(i));
        }
    }

    void ParseStorage(const XmlValue& storage, int level)
    {
        // Only a container inside itself is cut; the same container under two keys is
        // written in full under both.
        const void* identity = containerIdentity(storage);
        // A container met again inside itself leaves its element with no entries, and no failure
        // is raised.
        if (m_path.contains(identity))
            return;
        // m_path holds the containers now open, so its size is the nesting depth. Going one level
        // past maxContainerNesting fails the whole export.
        if (m_path.size() >= XMLDictionary::maxContainerNesting)
            throw WriteFailure { QStringLiteral("The values are nested too deeply to be written.") };
        m_path.append(identity);

        const qint32 count = XMLDictionary::StorageCount(storage);
        for (qint32 i = 0; i < count; ++i) {
            // A list yields no key, so only its values are written. A dictionary writes each key
            // on its own line just before its value, both at the same level.
            if (const std::optional<QString> key = XMLDictionary::StorageKey(storage, i)) {
                IndentNode(level);
                m_xml.writeStartElement(QStringLiteral("key"));
                writeText(*key, QStringLiteral("A key"));
                m_xml.writeEndElement();
            }
            IndentNode(level);
            writeValue(XMLDictionary::StorageValue(storage, i), level);
        }
        // Taking the identity off on the way out lets the same container be written again in full
        // wherever else it appears.
        m_path.removeLast();
    }

    void writeEmpty(const QString& name) { m_xml.writeEmptyElement(name); }

    void writeSimple(const QString& name, const QString& text)
    {
        m_xml.writeStartElement(name);
        m_xml.writeCharacters(text);
        m_xml.writeEndElement();
    }

    void writeBase64(const QString& name, const QByteArray& bytes, int level)
    {
        m_xml.writeStartElement(name);
        const QByteArray encoded = bytes.toBase64();
        // 100 bytes encode to 136 characters. They are written as lines of 45, 45, 45 and 1, and
        // the closing tag then gets its own line at the element's level.
        for (qsizetype at = 0; at < encoded.size(); at += base64LineLength) {
            IndentNode(level);
            m_xml.writeCharacters(QString::fromLatin1(encoded.mid(at, base64LineLength)));
        }
        IndentNode(level);
        m_xml.writeEndElement();
    }

    void writeContainer(const QString& name, const XmlValue& storage, int level)
    {
        m_xml.writeStartElement(name);
        // Entries sit one level deeper than the container's own tags, and the closing tag gets a
        // line at the container's level.
        ParseStorage(storage, level + 1);
        IndentNode(level);
        m_xml.writeEndElement();
    }

    void writeValue(const XmlValue& value, int level)
    {
        // A value this flavour has no element for becomes an empty "false" in a property list and
        // an empty "null" in xmldict.
        const QString unheld = m_propertyList ? QStringLiteral("false") : QStringLiteral("null");
        switch (value.kind()) {
        case XmlValue::Kind::Nothing:
        case XmlValue::Kind::Other:
            writeEmpty(unheld);
            break;
        case XmlValue::Kind::Integer:
            writeSimple(QStringLiteral("integer"), QString::number(value.toInt()));
            break;
        case XmlValue::Kind::Real:
            writeSimple(QStringLiteral("real"), XMLDictionary::formatReal(value.toReal()));
            break;
        case XmlValue::Kind::Date:
            // Valid dates are converted to UTC before being written as ISO text; an invalid date
            // becomes the empty element instead.
            if (value.toDate().isValid())
                writeSimple(QStringLiteral("date"), value.toDate().toUTC().toString(Qt::ISODate));
            else
                writeEmpty(unheld);
            break;
        case XmlValue::Kind::Text:
            m_xml.writeStartElement(QStringLiteral("string"));
            writeText(value.toText(), QStringLiteral("A text"));
            m_xml.writeEndElement();
            break;
        case XmlValue::Kind::Dictionary:
        case XmlValue::Kind::List: {
            const bool dictionary = value.kind() == XmlValue::Kind::Dictionary;
            // A null container reference is written as the empty element, not as an empty dict or
            // array.
            if (containerIdentity(value))
                writeContainer(dictionary ? QStringLiteral("dict") : QStringLiteral("array"), value, level);
            else
                writeEmpty(unheld);
            break;
        }
        case XmlValue::Kind::Bytes:
            writeBase64(QStringLiteral("data"), value.toBytes(), level);
            break;
        case XmlValue::Kind::File:
            if (m_propertyList)
                writeEmpty(unheld);
            else
                writeBase64(QStringLiteral("file"), value.toFile().absolutePath.toUtf8(), level);
            break;
        case XmlValue::Kind::Boolean:
            writeEmpty(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case XmlValue::Kind::Colour:
            if (m_propertyList)
                writeEmpty(unheld);
            else
                writeSimple(QStringLiteral("color"),
                    QStringLiteral("#%1")
                        .arg(value.toColour().rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .toUpper());
            break;
        }
    }

    QBuffer m_buffer;
    QXmlStreamWriter m_xml;
    bool m_propertyList;
    QList<const void*> m_path;
};

} // namespace

QString XMLDictionary::formatReal(double value)
{
    // plistlib and our reader both take these spellings of the values without digits.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Fifteen fixed decimals are written, then trailing zeros are removed down to one digit after
    // the point: 3 gives "3.000000000000000" and then "3.0".
    QString digits = QString::number(std::fabs(value), 'f', 15);
    while (digits.endsWith(QLatin1Char('0')) && digits.at(digits.size() - 2) != QLatin1Char('.'))
        digits.chop(1);
    // The leading zero is dropped, so 0.5 becomes ".5" and -0.25 becomes "-.25".
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    // A value with no digits left in fifteen decimals, such as -1e-20, reads ".0" and gets no
    // sign, so "-.0" is never produced.
    const bool negative = value < 0 && digits != QStringLiteral(".0");
    return negative ? QLatin1Char('-') + digits : digits;
}

XMLDictionary::Result XMLDictionary::buildXmlText(
    const XmlDictRef& dictionary, bool propertyList, QByteArray* text)
{
    Result result;
    try {
        if (!dictionary)
            throw WriteFailure { QStringLiteral("There is no dictionary to write.") };
        QByteArray out;
        // The text is built in a local array, so *text is assigned only once every check below has
        // passed.
        DocumentWriter(&out, propertyList).write(dictionary);
        // The size is checked on the finished text, so a document over the limit is built in full
        // before it is refused.
        if (out.size() > maxDocumentBytes)
            throw WriteFailure { QStringLiteral("The values are too large to be written.") };
        *text = out;
        result.ok = true;
    } catch (const WriteFailure& failure) {
        result.errorString = failure.reason;
    } catch (const std::bad_alloc&) {
        result.errorString = ProblemReporter::outOfMemoryReason();
    }
    return result;
}

XMLDictionary::Result XMLDictionary::ExportXMLString(
    const XmlDictRef& dictionary, bool propertyList, QByteArray* text)
{
    const Result result = buildXmlText(dictionary, propertyList, text);
    // Only failures are reported, each once, under this location; buildXmlText itself stays
    // silent.
    if (!result)
        ProblemReporter::report(result.errorString, QStringLiteral("Location XD/EXX"));
    return result;
}

XMLDictionary::SaveResult XMLDictionary::SaveXML(
    const XmlDictRef& dictionary, QIODevice* device, bool propertyList)
{
    SaveResult result;
    QByteArray text;
    const Result built = ExportXMLString(dictionary, propertyList, &text);
    if (!built) {
        result.errorString = built.errorString;
        return result;
    }
    // A short write ends with status Failed and the device's own error string; whatever did reach
    // the device stays there.
    if (device->write(text) != text.size()) {
        result.errorString = device->errorString();
        return result;
    }
    result.status = SaveStatus::Saved;
    return result;
}

XMLDictionary::SaveResult XMLDictionary::SaveXML(
    const XmlDictRef& dictionary, const QString& fileName, bool propertyList)
{
    // The text is built before the file is touched, and QSaveFile replaces the old file only
    // once the new one is complete.
    SaveResult result;
    QByteArray text;
    const Result built = ExportXMLString(dictionary, propertyList, &text);
    if (!built) {
        result.errorString = built.errorString;
        return result;
    }
    QSaveFile file(fileName);
    // Only a failed open gives CannotCreate. A failed build, write or commit keeps the default
    // status, Failed.
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = SaveStatus::CannotCreate;
        result.errorString = file.errorString();
        return result;
    }
    // A QSaveFile that is never committed discards its temporary file when destroyed, so the old
    // file stays as it was.
    if (file.write(text) != text.size() || !file.commit()) {
        result.errorString = file.errorString();
        return result;
    }
    result.status = SaveStatus::Saved;
    return result;
}

void XMLDictionary::StoreValue(
    const std::optional<QString>& key, const XmlValue& value, const XmlValue& storage)
{
    if (const XmlDictRef dict = storage.toDict()) {
        if (key)
            dict->insert(*key, value);
    } else if (const XmlListRef list = storage.toList()) {
        list->append(value);
    }
}

qint32 XMLDictionary::StorageCount(const XmlValue& storage)
{
    if (const XmlDictRef dict = storage.toDict())
        return qint32(dict->count());
    if (const XmlListRef list = storage.toList())
        return qint32(list->count());
    return 0;
}

std::optional<QString> XMLDictionary::StorageKey(const XmlValue& storage, qint32 index)
{
    const XmlDictRef dict = storage.toDict();
    // A negative or too large index gives no key, just as a list does.
    if (!dict || index < 0 || index >= dict->count())
        return std::nullopt;
    return dict->keyAt(index);
}

XmlValue XMLDictionary::StorageValue(const XmlValue& storage, qint32 index)
{
    // Any index outside the storage gives a default XmlValue.
    if (index < 0)
        return {};
    if (const XmlDictRef dict = storage.toDict())
        return index < dict->count() ? dict->valueAt(index) : XmlValue();
    if (const XmlListRef list = storage.toList())
        return index < list->count() ? list->at(index) : XmlValue();
    return {};
}

XmlValue XMLDictionary::StorageByKey(const XmlValue& storage, const QString& key)
{
    if (const XmlDictRef dict = storage.toDict())
        return dict->value(key);
    return {};
}
