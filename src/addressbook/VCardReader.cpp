#include "addressbook/VCardReader.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

const QByteArrayView Utf8Bom("\xEF\xBB\xBF");

// QString::fromUtf8 drops a byte-order mark at the start of what it is given; inside a card
// that is text like any other, and dropping it would make a rewritten line say something else
// ("\uFEFFBEGIN:VCARD" would begin a card).
QString utf8Text(QByteArrayView bytes)
{
    if (!bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes);
    return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(Utf8Bom.size()));
}

struct LogicalLine
{
    QByteArrayView view; // into the file's bytes, for a line that was not folded
    QByteArray joined; // a folded line, put together
    int number = 0; // 1-based number of its first physical line

    QByteArrayView bytes() const { return joined.isNull() ? view : QByteArrayView(joined); }
};

bool isQuotedPrintableHead(QByteArrayView line);

// Splits at CRLF, LF or CR, joins folded lines (a line that begins with a blank or a tab
// continues the one before) and, for QUOTED-PRINTABLE values, the soft line breaks of 2.1
// ("NOTE;ENCODING=QUOTED-PRINTABLE:first=" followed by a line that need not begin with a blank).
QList<LogicalLine> logicalLines(QByteArrayView bytes)
{
    QList<LogicalLine> result;
    qsizetype pos = 0;
    int number = 0;
    bool continuesQuotedPrintable = false;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView physical = bytes.sliced(pos, end - pos);
        ++number;
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r') {
            ++pos;
            if (pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
        } else if (pos < bytes.size() && bytes[pos] == '\n') {
            ++pos;
        }

        auto joined = [&]() -> QByteArray& {
            LogicalLine& last = result.last();
            if (last.joined.isNull())
                last.joined = last.view.toByteArray();
            return last.joined;
        };
        if (continuesQuotedPrintable && !result.isEmpty()) {
            joined().chop(1); // the soft break's "="
            joined().append(physical);
        } else if (!physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t') && !result.isEmpty()) {
            joined().append(physical.sliced(1));
        } else {
            result.append({ physical, QByteArray(), number });
        }
        const QByteArrayView last = result.last().bytes();
        continuesQuotedPrintable = last.endsWith('=') && isQuotedPrintableHead(last);
    }
    return result;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        char32_t min = 0, code = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView value)
{
    QByteArray result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 1 < value.size()) {
            const int high = hexDigit(value[i + 1]);
            const int low = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                result.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        result.append(value[i]);
    }
    return result;
}

// Where the property's head ends: the first colon outside a double-quoted parameter value
// (`ADR;GEO="geo:12.3,45.6":...` holds colons before the real one).
qsizetype headEnd(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// The parts of a property's head: its name and each parameter, split at the semicolons
// outside double quotes.
QList<QByteArrayView> splitHead(QByteArrayView head)
{
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] == '"') {
            quoted = !quoted;
        } else if (head[i] == ';' && !quoted) {
            parts.append(head.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(head.sliced(start));
    return parts;
}

QStringList splitOutsideQuotes(QStringView text, QChar separator)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            current.append(c);
        } else if (c == separator && !quoted) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    return parts;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

VCardProperty::Parameter parseParameter(const QString& text)
{
    VCardProperty::Parameter parameter;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        // vCard 2.1 writes bare words: "TEL;HOME;VOICE:", "NOTE;QUOTED-PRINTABLE:".
        const QString word = text.trimmed().toUpper();
        static const QStringList encodings { QStringLiteral("QUOTED-PRINTABLE"), QStringLiteral("BASE64"),
            QStringLiteral("8BIT"), QStringLiteral("7BIT") };
        parameter.name = encodings.contains(word) ? QStringLiteral("ENCODING") : QStringLiteral("TYPE");
        parameter.values = QStringList { word };
        return parameter;
    }
    parameter.name = text.left(equals).trimmed().toUpper();
    for (const QString& value : splitOutsideQuotes(QStringView(text).mid(equals + 1), u',')) {
        // TYPE="work,voice" (vCard 4) is one quoted list.
        const QString plain = unquoted(value);
        if (parameter.name == u"TYPE" && plain.contains(u','))
            parameter.values += plain.split(u',');
        else
            parameter.values.append(plain);
    }
    return parameter;
}

bool isQuotedPrintable(const VCardProperty::Parameter& parameter)
{
    return parameter.name == u"ENCODING" && parameter.values.size() == 1
        && parameter.values.first().compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0;
}

// Whether the line's value is quoted-printable, decided as the value's decoding decides it:
// only then does a line that ends in "=" go on in the next one.
bool isQuotedPrintableHead(QByteArrayView line)
{
    const qsizetype colon = headEnd(line);
    if (colon <= 0)
        return false;
    const QList<QByteArrayView> parts = splitHead(line.first(colon));
    return std::any_of(parts.cbegin() + 1, parts.cend(), [](QByteArrayView part) {
        return !part.trimmed().isEmpty() && isQuotedPrintable(parseParameter(utf8Text(part)));
    });
}

QString serializedHead(const VCardProperty& property)
{
    QString head = property.group.isEmpty() ? property.name : property.group + u'.' + property.name;
    for (const VCardProperty::Parameter& parameter : property.parameters) {
        head += u';' + parameter.name + u'=';
        QStringList values;
        for (const QString& value : parameter.values) {
            const bool needsQuotes = value.contains(u':') || value.contains(u';') || value.contains(u',');
            values.append(needsQuotes ? u'"' + value + u'"' : value);
        }
        head += values.join(u',');
    }
    return head;
}

class Parser
{
public:
    Parser(const QByteArray& bytes, QString* errorString)
        : m_bytes(bytes)
        , m_errorString(errorString)
    { }

    std::optional<VCard> parse()
    {
        if (m_bytes.contains('\0'))
            return fail(QStringLiteral("the file holds binary data"));
        QByteArrayView content = m_bytes;
        if (content.startsWith("\xEF\xBB\xBF"))
            content = content.sliced(3);
        m_wholeFileIsUtf8 = isValidUtf8(content);

        QList<LogicalLine> lines = logicalLines(content);
        VCard card;
        for (LogicalLine& line : lines) {
            if (!line.joined.isNull())
                card.unfoldedLines.append(line.joined); // shares the data the views point into
        }
        enum class State { BeforeBegin, InCard, AfterEnd } state = State::BeforeBegin;
        for (const LogicalLine& line : lines) {
            const QByteArrayView trimmed = line.bytes().trimmed();
            if (trimmed.isEmpty())
                continue;
            const QByteArray upper = trimmed.size() <= 11 ? trimmed.toByteArray().toUpper() : QByteArray();
            switch (state) {
            case State::BeforeBegin:
                if (upper != "BEGIN:VCARD")
                    return fail(QStringLiteral("this is not a vCard"));
                state = State::InCard;
                break;
            case State::InCard: {
                if (upper == "END:VCARD") {
                    state = State::AfterEnd;
                    break;
                }
                if (upper == "BEGIN:VCARD")
                    return fail(QStringLiteral("line %1 begins a card inside the card").arg(line.number));
                std::optional<VCardProperty> property = parseLine(line, card.version);
                if (!property)
                    return std::nullopt;
                if (property->name == u"VERSION" && property->group.isEmpty() && card.version.isEmpty()) {
                    card.version = property->value.trimmed();
                    break;
                }
                card.properties.append(std::move(*property));
                break;
            }
            case State::AfterEnd:
                if (upper == "BEGIN:VCARD")
                    return fail(QStringLiteral("the file holds more than one card"));
                return fail(QStringLiteral("line %1 follows the end of the card").arg(line.number));
            }
        }
        if (state == State::BeforeBegin)
            return fail(QStringLiteral("this is not a vCard"));
        if (state == State::InCard)
            return fail(QStringLiteral("the card is cut short: it has no END:VCARD"));
        return card;
    }

private:
    std::optional<VCard> fail(const QString& reason)
    {
        if (m_errorString)
            *m_errorString = reason;
        return std::nullopt;
    }

    std::optional<VCardProperty> parseLine(const LogicalLine& line, const QString& version)
    {
        // Blanks before the name mean nothing, and a kept line that began with one would be
        // written back as the continuation of the line before it.
        QByteArrayView bytes = line.bytes();
        while (!bytes.isEmpty() && (bytes.front() == ' ' || (bytes.front() >= '\t' && bytes.front() <= '\r')))
            bytes = bytes.sliced(1);
        const qsizetype colon = headEnd(bytes);
        if (colon <= 0) {
            fail(QStringLiteral("line %1 is not a vCard property").arg(line.number));
            return std::nullopt;
        }
        const QByteArrayView headBytes = bytes.first(colon);
        QByteArrayView valueBytes = bytes.sliced(colon + 1);

        VCardProperty property;
        const QList<QByteArrayView> headParts = splitHead(headBytes);
        QByteArrayView name = headParts.first().trimmed();
        const qsizetype dot = name.lastIndexOf('.');
        if (dot >= 0) {
            property.group = utf8Text(name.first(dot));
            name = name.sliced(dot + 1);
        }
        if (name.isEmpty()) {
            fail(QStringLiteral("line %1 is not a vCard property").arg(line.number));
            return std::nullopt;
        }
        property.name = utf8Text(name).toUpper();

        bool quotedPrintable = false;
        QString charset;
        QList<VCardProperty::Parameter> keptParameters;
        for (qsizetype i = 1; i < headParts.size(); ++i) {
            if (headParts[i].trimmed().isEmpty())
                continue;
            VCardProperty::Parameter parameter = parseParameter(utf8Text(headParts[i]));
            if (isQuotedPrintable(parameter)) {
                quotedPrintable = true;
            } else if (parameter.name == u"CHARSET" && !parameter.values.isEmpty()) {
                charset = parameter.values.first();
            } else {
                keptParameters.append(parameter);
            }
            property.parameters.append(parameter);
        }

        QByteArray decodedBytes;
        if (quotedPrintable) {
            decodedBytes = decodeQuotedPrintable(valueBytes);
            valueBytes = decodedBytes;
        }
        bool valueOk = true;
        if (!charset.isEmpty() && charset.compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
            QStringDecoder decoder(charset.toLatin1().constData());
            if (!decoder.isValid()) {
                fail(QStringLiteral("line %1 names the unknown character set %2")
                         .arg(line.number)
                         .arg(charset));
                return std::nullopt;
            }
            property.value = decoder.decode(valueBytes);
            valueOk = !decoder.hasError();
        } else if (m_wholeFileIsUtf8 && !quotedPrintable) {
            property.value = utf8Text(valueBytes);
        } else {
            valueOk = isValidUtf8(valueBytes);
            property.value = utf8Text(valueBytes);
            if (!valueOk && version == u"2.1") {
                // 2.1 cards of old phones and mail programs often carry 8-bit text without
                // naming its charset; Windows Latin-1 is what they meant.
                QStringDecoder fallback("windows-1252");
                property.value = fallback.decode(valueBytes);
                valueOk = true;
            }
        }
        if (!valueOk) {
            fail(QStringLiteral("line %1 is not valid text in its encoding").arg(line.number));
            return std::nullopt;
        }

        if (quotedPrintable || !charset.isEmpty()) {
            // "=00" or a NUL of another charset: a card holding one is binary, so it could
            // never be written back.
            property.value.remove(QChar(0));
            // The value is now plain text, so the line is kept without the transfer encoding
            // and charset that no longer apply to it.
            VCardProperty plain = property;
            plain.parameters = keptParameters;
            // Its line ends are escaped as any line end in a value is.
            property.value.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
            property.value.replace(u'\r', QLatin1String("\\n"));
            property.value.replace(u'\n', QLatin1String("\\n"));
            property.line = serializedHead(plain) + u':' + property.value;
            property.parameters = keptParameters;
        } else if (m_wholeFileIsUtf8 && bytes.startsWith(Utf8Bom)) {
            property.line = utf8Text(bytes);
        } else if (m_wholeFileIsUtf8) {
            property.rawLine = bytes;
        } else {
            property.line = utf8Text(headBytes) + u':' + property.value;
        }
        return property;
    }

    const QByteArray& m_bytes;
    QString* m_errorString;
    bool m_wholeFileIsUtf8 = true;
};

} // namespace

std::optional<VCard> VCardReader::read(const QByteArray& bytes, QString* errorString)
{
    return Parser(bytes, errorString).parse();
}
