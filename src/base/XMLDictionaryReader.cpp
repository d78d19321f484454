// The reading half of XMLDictionary.
#include "base/XMLDictionary.h"

#include "base/ProblemReporter.h"
#include "base/XmlDict.h"
#include "base/XmlList.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The parsed document: elements, text (whitespace-only text included) and other nodes
// (comments, processing instructions) kept as their XML text.
struct Node
{
    // Text and Other nodes keep their content in name and never have children.
    enum Type { Element, Text, Other };
    Type type = Element;
    QString name; // element name, or the text of a Text/Other node
    QXmlStreamAttributes attributes;
    std::vector<Node> children;

    Node() = default;
    Node(Type type, const QString& name)
        : type(type)
        , name(name)
    { }
    // Without noexcept a growing vector would copy whole subtrees instead of moving them.
    Node(Node&&) noexcept = default;
    Node& operator=(Node&&) noexcept = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;
};

struct ReadFailure
{
    QString reason;
};

Node parseDocument(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    Node document;
    // open is the stack of elements not yet closed, with the document at the bottom. Adding a
    // child can reallocate only the back node's children vector. Each pointer in open addresses
    // that node or one of its ancestors, none of which lie inside that vector, so all of them stay
    // valid.
    std::vector<Node*> open { &document };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // A DOCTYPE that only names an outside DTD is never fetched. One that declares
            // entities or notations is refused, so nothing is ever expanded.
            if (!reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty())
                throw ReadFailure { QStringLiteral(
                    "The document declares entities, which are not accepted.") };
            break;
        case QXmlStreamReader::EntityReference:
            // Any entity reference that reaches the document ends the parse, with the entity's
            // name in the reason.
            throw ReadFailure { QStringLiteral("The document refers to the undeclared entity \"%1\".")
                                    .arg(reader.name().toString()) };
        case QXmlStreamReader::StartElement: {
            // open holds the document plus every open element, so this check refuses the 513th
            // nested element: at most maxElementDepth elements are ever open at once.
            if (int(open.size()) > XMLDictionary::maxElementDepth)
                throw ReadFailure { QStringLiteral("The document is nested too deeply.") };
            Node element;
            element.name = reader.name().toString();
            element.attributes = reader.attributes();
            open.back()->children.push_back(std::move(element));
            // The new element becomes the back of the stack, and its children go into it until its
            // EndElement pops it.
            open.push_back(&open.back()->children.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only text is kept as a node of its own; the value readers trim where they
            // need to.
            open.back()->children.push_back(Node(Node::Text, reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            open.back()->children.push_back(
                Node(Node::Other, QStringLiteral("<!--") + reader.text().toString() + QStringLiteral("-->")));
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            QString pi = QStringLiteral("<?") + reader.processingInstructionTarget().toString();
            if (!reader.processingInstructionData().isEmpty())
                pi += QLatin1Char(0x20) + reader.processingInstructionData().toString();
            open.back()->children.push_back(Node(Node::Other, pi + QStringLiteral("?>")));
            break;
        }
        default:
            break;
        }
    }
    // Any error, a premature end included, stops the loop with hasError set. The line and column
    // refer to that error.
    if (reader.hasError()) {
        throw ReadFailure { QStringLiteral("The document is not well-formed XML (line %1, column %2: %3).")
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                                .arg(reader.errorString()) };
    }
    return document;
}

void serialise(const Node& node, QXmlStreamWriter& xml)
{
    switch (node.type) {
    case Node::Text:
        xml.writeCharacters(node.name);
        break;
    case Node::Other:
        // Other nodes already hold XML text, so they bypass the writer's escaping and go straight
        // to its device.
        xml.device()->write(node.name.toUtf8());
        break;
    case Node::Element:
        xml.writeStartElement(node.name);
        xml.writeAttributes(node.attributes);
        for (const Node& child : node.children)
            serialise(child, xml);
        xml.writeEndElement();
        break;
    }
}

// Text children contribute their text; any other child contributes its XML text.
QString NodeContents(const Node& element)
{
    QString contents;
    for (const Node& child : element.children) {
        if (child.type == Node::Text) {
            contents += child.name;
        } else if (child.type == Node::Other) {
            contents += child.name;
        } else {
            // A nested element is written back as XML text, so markup inside a string or key
            // becomes part of its value.
            QByteArray xmlText;
            QXmlStreamWriter xml(&xmlText);
            serialise(child, xml);
            contents += QString::fromUtf8(xmlText);
        }
    }
    return contents;
}

bool named(const Node& element, QLatin1StringView name)
{
    // Element names match case-insensitively, so "Integer" and "INTEGER" both read as integer.
    return element.name.compare(name, Qt::CaseInsensitive) == 0;
}

// A missing version, or one that is not a number, counts as 0.
double versionOf(const Node& root)
{
    bool ok = false;
    const double version
        = root.attributes.value(QStringLiteral("version")).toString().trimmed().toDouble(&ok);
    // " 1.1 " reads as 1.1 after trimming; "abc" reads as 0.
    return ok ? version : 0.0;
}

qint32 readInteger(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // A whole number is read as 64-bit first. Anything else is tried as a real and truncated
    // toward zero: "3.7" gives 3, "-2.9" gives -2, "1e3" gives 1000.
    qint64 value = trimmed.toLongLong(&ok);
    if (!ok) {
        const double real = trimmed.toDouble(&ok);
        // The 1e18 bound keeps the conversion to qint64 in range; the 32-bit check below refuses
        // such values anyway.
        if (!ok || !std::isfinite(real) || std::fabs(real) > 1e18)
            throw ReadFailure { QStringLiteral("\"%1\" is not an integer.").arg(trimmed) };
        value = qint64(std::trunc(real));
    }
    // "2147483648" parses as 64-bit and is refused here; "-2147483648" is accepted.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw ReadFailure { QStringLiteral("The integer %1 is outside the 32-bit range.").arg(trimmed) };
    return qint32(value);
}

double readReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ReadFailure { QStringLiteral("\"%1\" is not a number.").arg(text.trimmed()) };
    return value;
}

QByteArray readBase64(const QString& text)
{
    QByteArray compact = text.toLatin1();
    // The whitespace that writeBase64 puts between lines is removed before decoding. toLatin1
    // turns a character outside Latin-1 into '?', which the strict decode rejects.
    compact.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw ReadFailure { QStringLiteral("A data value is not valid base64.") };
    return *decoded;
}

class Reader
{
public:
    // Walks the children of one container element and stores their values into the storage.
    void ParseXML(const Node& element, const XmlValue& storage)
    {
        // A key waits here until the next element consumes it, whether or not that element yields
        // a value.
        std::optional<QString> pendingKey;
        for (const Node& child : element.children) {
            if (child.type != Node::Element)
                continue;
            // A key element is taken as a key only when none is waiting. A key right after a key
            // goes to valueOf, which has no case for "key", so nothing is stored and both keys are
            // dropped.
            if (!pendingKey && named(child, QLatin1StringView("key"))) {
                pendingKey = NodeContents(child);
                continue;
            }
            // Elements with unknown names yield nothing and are skipped. In a list storage
            // StoreValue ignores the key.
            if (std::optional<XmlValue> value = valueOf(child, storage, pendingKey))
                XMLDictionary::StoreValue(pendingKey, *value, storage);
            pendingKey.reset();
        }
    }

private:
    std::optional<XmlValue> valueOf(
        const Node& element, const XmlValue& storage, const std::optional<QString>& pendingKey)
    {
        using L = QLatin1StringView;
        if (named(element, L("null")))
            return XmlValue();
        if (named(element, L("integer")))
            return XmlValue(readInteger(NodeContents(element)));
        if (named(element, L("real")))
            return XmlValue(readReal(NodeContents(element)));
        if (named(element, L("date"))) {
            const QDateTime date = QDateTime::fromString(NodeContents(element).trimmed(), Qt::ISODate);
            if (!date.isValid())
                throw ReadFailure { QStringLiteral("\"%1\" is not a date.").arg(NodeContents(element)) };
            return XmlValue(date);
        }
        if (named(element, L("string")))
            return XmlValue(NodeContents(element));
        if (named(element, L("dict"))) {
            // Under a key that already holds a dictionary, the document's entries go into
            // that very dictionary, so the entries it does not name stay.
            XmlDictRef dict;
            // In the dry run the storage is the scratch dictionary, so this finds only
            // dictionaries built earlier in the same document.
            if (pendingKey)
                dict = XMLDictionary::StorageByKey(storage, *pendingKey).toDict();
            if (!dict)
                dict = create<XmlDict>(QStringLiteral("Location XD/PX1"));
            // The dictionary is filled before it is returned, and ParseXML then stores it under
            // the pending key again.
            ParseXML(element, XmlValue(dict));
            return XmlValue(dict);
        }
        if (named(element, L("array"))) {
            // An array is always a new list and is never merged with a list already under the key.
            const XmlListRef list = create<XmlList>(QStringLiteral("Location XD/PX2"));
            ParseXML(element, XmlValue(list));
            return XmlValue(list);
        }
        if (named(element, L("data")))
            return XmlValue(readBase64(NodeContents(element)));
        if (named(element, L("file")))
            return XmlValue(XmlFileRef { QString::fromUtf8(readBase64(NodeContents(element))) });
        if (named(element, L("true")))
            return XmlValue(true);
        if (named(element, L("false")))
            return XmlValue(false);
        if (named(element, L("color"))) {
            bool ok = false;
            // mid(1) drops the leading "#" and the rest is read as hex: "#FF8000" gives 0xFF8000,
            // while "#1000000" exceeds 0xFFFFFF and fails.
            const uint rgb = NodeContents(element).trimmed().mid(1).toUInt(&ok, 16);
            if (!ok || rgb > 0xFFFFFF)
                throw ReadFailure { QStringLiteral("\"%1\" is not a colour.").arg(NodeContents(element)) };
            return XmlValue(XmlColour { rgb });
        }
        return std::nullopt;
    }

    template <typename Container> QSharedPointer<Container> create(const QString& location)
    {
        try {
            return Container::create();
        } catch (const std::bad_alloc&) {
            // The shortage is reported here with its location, then becomes a ReadFailure so the
            // load fails like any other bad value.
            ProblemReporter::reportOutOfMemory(location);
            throw ReadFailure { ProblemReporter::outOfMemoryReason() };
        }
    }
};

// Checks the root and its version; returns the element whose children are the entries.
const Node& entriesElement(const Node& document)
{
    const Node* root = nullptr;
    for (const Node& child : document.children) {
        if (child.type == Node::Element) {
            root = &child;
            break;
        }
    }
    if (!root)
        throw ReadFailure { QStringLiteral("The document has no root element.") };
    // Any root not named plist is read as xmldict, and its own element children are the entries.
    if (!named(*root, QLatin1StringView("plist"))) {
        if (versionOf(*root) > 1.1)
            throw ReadFailure { QStringLiteral("The xmldict version is newer than 1.1.") };
        return *root;
    }
    // Only the first element child of a property list is used; elements after it are ignored.
    const Node* first = nullptr;
    for (const Node& child : root->children) {
        if (child.type == Node::Element) {
            first = &child;
            break;
        }
    }
    if (!first)
        throw ReadFailure { QStringLiteral("The property list holds no element.") };
    if (!named(*first, QLatin1StringView("dict")))
        throw ReadFailure { QStringLiteral("The property list does not hold a dictionary.") };
    // A missing or unreadable version reads as 0, so it passes both version checks.
    if (versionOf(*root) > 1.0)
        throw ReadFailure { QStringLiteral("The property list version is newer than 1.0.") };
    return *first;
}

} // namespace

XMLDictionary::Result XMLDictionary::LoadXML(const XmlDictRef& dictionary, const QByteArray& text)
{
    Result result;
    if (!dictionary) {
        result.errorString = QStringLiteral("There is no dictionary to read into.");
        return result;
    }
    // Refused before parsing, so an oversized text is never built into a tree.
    if (text.size() > maxDocumentBytes) {
        result.errorString = QStringLiteral("The document is larger than %1 bytes.").arg(maxDocumentBytes);
        return result;
    }
    try {
        const Node document = parseDocument(text);
        const Node& entries = entriesElement(document);
        // A dry run into a scratch dictionary finds every value that cannot be read before
        // anything is stored, so a bad document leaves the target unchanged.
        const XmlDictRef scratch = XmlDict::create();
        Reader().ParseXML(entries, XmlValue(scratch));
        // What could not be written back is refused here, or every later save would fail.
        QByteArray written;
        // The flavour follows the entries element: "dict" for a property list, otherwise the root.
        // Characters and nesting are therefore checked against the flavour the document came in.
        if (const Result writable
            = buildXmlText(scratch, named(entries, QLatin1StringView("dict")), &written);
            !writable)
            throw ReadFailure { writable.errorString };
        // The same tree is read a second time, now into the target; any dictionary already under a
        // key receives the document's entries into it.
        Reader().ParseXML(entries, XmlValue(dictionary));
        result.ok = true;
    } catch (const ReadFailure& failure) {
        result.errorString = failure.reason;
    } catch (const std::bad_alloc&) {
        ProblemReporter::reportOutOfMemory(QStringLiteral("Location XD/LX1"));
        result.errorString = ProblemReporter::outOfMemoryReason();
    }
    return result;
}

XMLDictionary::Result XMLDictionary::LoadXML(const XmlDictRef& dictionary, QIODevice* device)
{
    // One byte past the limit is enough to know that the document is too large.
    const QByteArray text = device->read(maxDocumentBytes + 1);
    if (text.size() > maxDocumentBytes)
        return { false, QStringLiteral("The document is larger than %1 bytes.").arg(maxDocumentBytes) };
    return LoadXML(dictionary, text);
}

XMLDictionary::Result XMLDictionary::LoadXML(const XmlDictRef& dictionary, const QString& fileName)
{
    // Opened without blocking and checked before anything is read: a pipe or a device in the
    // file's place could otherwise keep the reader waiting for ever.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return { false, QString::fromLocal8Bit(std::strerror(errno)) };
    struct stat info;
    // Anything but a regular file is refused before a single byte is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return { false, QStringLiteral("%1 is not a regular file.").arg(fileName) };
    }
    QFile file;
    // Once open succeeds, QFile owns the descriptor and closes it when destroyed. Until then it is
    // still ours, hence the close on failure.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return { false, file.errorString() };
    }
    return LoadXML(dictionary, &file);
}
