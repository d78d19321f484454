#include "import/mailfolder/AddressItemParser.h"

#include "import/mailfolder/EncodedWordDecoder.h"

#include <QStringView>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The text of the comment that opens at `open` (a '('), comments nested in it included;
// an unclosed comment runs to the end. `after` is set just behind it.
QStringView commentAt(QStringView text, qsizetype open, qsizetype& after)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')' && --depth == 0) {
            after = i + 1;
            return text.mid(open + 1, i - open - 1);
        }
    }
    after = text.size();
    return text.mid(open + 1);
}

struct BareAddress
{
    QString address;
    QString comment; // the first comment behind the address
};

// "<ann@example.org>", "ann@example.org (Ann)", "Team, kim@example.org": the address alone.
BareAddress bareAddress(QStringView text)
{
    BareAddress bare;
    const qsizetype open = text.indexOf(u'<');
    if (open >= 0) {
        qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            close = text.size();
        bare.address = text.mid(open + 1, close - open - 1).trimmed().toString();
        const qsizetype paren = text.indexOf(u'(', close);
        if (paren >= 0) {
            qsizetype after = 0;
            bare.comment = commentAt(text, paren, after).trimmed().toString();
        }
        return bare;
    }

    // Without angle brackets, comments and words around the address are dropped; the word
    // with the at sign is the address.
    QString plain;
    bool commentSeen = false;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'(') {
            qsizetype after = 0;
            const QStringView comment = commentAt(text, i, after);
            if (!commentSeen) {
                bare.comment = comment.trimmed().toString();
                commentSeen = true;
            }
            plain += u' ';
            i = after;
        } else {
            plain += text[i];
            ++i;
        }
    }
    const QStringView rest = QStringView(plain).trimmed();
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isBlank(rest[i]) && rest[i] != u',')
            continue;
        const QStringView word = rest.mid(wordStart, i - wordStart);
        if (word.contains(u'@')) {
            bare.address = word.toString();
            return bare;
        }
        wordStart = i + 1;
    }
    bare.address = rest.toString();
    return bare;
}

bool enclosedIn(const QString& text, QChar open, QChar close)
{
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

/// A display name without the single and then the double quotes that enclose it.
QString withoutEnclosingQuotes(QString name)
{
    if (enclosedIn(name, u'\'', u'\''))
        name = name.mid(1, name.size() - 2);
    if (enclosedIn(name, u'"', u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

AddressItemParser::Parts AddressItemParser::parse(const QString& item)
{
    QString name;
    QString address = item;
    if (!item.isEmpty()) {
        const QChar first = item.front();
        if (first == u'"' || first == u'\'') {
            // From the third character on, so that '""<a@example.org>' has no quoted name.
            const qsizetype close = item.indexOf(first, 2);
            if (close >= 0) {
                name = item.mid(1, close - 1);
                address = item.mid(close + 1, MaxPartLength);
            }
        } else if (first == u'<' && item.back() == u')') {
            // "<dan@example.org> (Dan Jones)"
            const qsizetype open = item.lastIndexOf(u'(');
            if (open >= 0) {
                name = item.mid(open + 1, qMin(item.size() - open - 2, MaxPartLength));
                address = item.left(open);
            } else {
                name = item.chopped(1);
            }
        } else if (first != u'<') {
            const qsizetype open = item.indexOf(u'<', 2);
            if (open >= 0) {
                name = item.left(open);
                address = item.mid(open, MaxPartLength);
            }
        }
    }

    name = withoutEnclosingQuotes(name.trimmed());

    const BareAddress bare = bareAddress(QStringView(address).trimmed());
    // "eve@example.org (Eve Lee)": an old form that puts the name in a comment.
    if (name.isEmpty())
        name = bare.comment;
    const QString encoded = name.left(MaxPartLength);
    const QString decoded = EncodedWordDecoder::decode(encoded);
    name = decoded.trimmed();
    // Quotes that came out of an encoded word enclose the name as much as written ones.
    if (decoded != encoded)
        name = withoutEnclosingQuotes(name);
    name = name.left(MaxPartLength);

    Parts parts;
    parts.fullName = name;
    parts.address = bare.address.left(MaxPartLength);
    if (const qsizetype blank = name.indexOf(u' '); blank >= 0) {
        parts.firstName = name.left(blank);
        parts.lastName = name.mid(blank + 1);
    } else if (const qsizetype comma = name.indexOf(u','); comma >= 0) {
        parts.firstName = name.mid(comma + 1);
        parts.lastName = name.left(comma);
    } else {
        parts.lastName = name;
    }
    return parts;
}
