/*
 * Converts between plain text and vCard's escaped form, and splits or joins structured values at
 * unescaped semicolons, unescaping or escaping each part on the way.
 */
#include "addressbook/VCardEscaping.h"

QString VCardEscaping::escape(QStringView text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            result += QLatin1String("\\\\");
            break;
        case u',':
            result += QLatin1String("\\,");
            break;
        case u';':
            result += QLatin1String("\\;");
            break;
        case u'\r':
            // A CR followed by LF counts as one line end, so "a\r\nb" becomes a\nb with a single
            // escape, not two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            result += QLatin1String("\\n");
            break;
        case u'\n':
            result += QLatin1String("\\n");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString VCardEscaping::unescape(QStringView text)
{
    // Text without a backslash has nothing to undo and is returned as a copy.
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case u'n':
        case u'N':
            result += u'\n';
            break;
        case u'\\':
        case u',':
        case u';':
        case u':':
            result += next;
            break;
        // An unknown escape such as \t keeps both characters.
        default:
            result += c;
            result += next;
        }
    }
    return result;
}

QStringList VCardEscaping::splitStructured(QStringView value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') {
            // Skipping the escaped character keeps \; from splitting: a\;b;c gives "a;b" and "c".
            ++i;
        } else if (value[i] == u';') {
            parts.append(unescape(value.sliced(start, i - start)));
            start = i + 1;
        }
    }
    // The last part is always added, so an empty value gives one empty part and "a;" gives "a" and
    // an empty one.
    parts.append(unescape(value.sliced(start)));
    return parts;
}

QString VCardEscaping::joinStructured(const QStringList& parts)
{
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += u';';
        result += escape(parts[i]);
    }
    return result;
}
