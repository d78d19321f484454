#include "import/mailfolder/AddressListSplitter.h"

#include <QString>

namespace {

constexpr qsizetype NotFound = -1;

/// Finds the next occurrence of one character. Remembers its last answer, so a run of
/// searches whose start only moves forward reads each character once; a search that starts
/// further back is still answered correctly, by a fresh search.
class ForwardFinder
{
public:
    ForwardFinder(QStringView text, QChar wanted)
        : m_text(text)
        , m_wanted(wanted)
    { }

    qsizetype find(qsizetype from)
    {
        if (from >= m_text.size())
            return NotFound;
        const bool cached
            = m_lastFrom >= 0 && from >= m_lastFrom && (m_lastFound == NotFound || from <= m_lastFound);
        if (!cached) {
            m_lastFound = m_text.indexOf(m_wanted, from);
            m_lastFrom = from;
        }
        return m_lastFound;
    }

private:
    QStringView m_text;
    QChar m_wanted;
    qsizetype m_lastFrom = -1;
    qsizetype m_lastFound = NotFound;
};

} // namespace

QStringList AddressListSplitter::split(QStringView value)
{
    QStringList items;
    if (value.isEmpty())
        return items;

    // A closing comma lets the last item end like every other one.
    const QString text = value.toString() + u',';
    const QStringView s(text);
    const qsizetype end = s.size();

    ForwardFinder doubleQuotes(s, u'"');
    ForwardFinder singleQuotes(s, u'\'');
    ForwardFinder openParens(s, u'(');
    ForwardFinder closeParens(s, u')');
    ForwardFinder closeAngles(s, u'>');
    ForwardFinder commas(s, u',');
    ForwardFinder atSigns(s, u'@');

    qsizetype itemStart = 0;
    qsizetype pos = 0;
    auto cutItem = [&](qsizetype comma) {
        items.append(s.mid(itemStart, comma - itemStart).toString());
        itemStart = pos = comma + 1;
    };
    auto cutRest = [&]() {
        // The closing comma is ours, not part of the item.
        items.append(s.mid(itemStart, end - 1 - itemStart).toString());
    };

    while (pos < end) {
        const QChar c = s[pos];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = (c == u'"' ? doubleQuotes : singleQuotes).find(pos + 1);
            if (close == NotFound) {
                cutRest();
                return items;
            }
            pos = close + 1;
            // '"Ann Smith" <ann@example.org>': the address behind the name belongs to the item.
            // The search for its '>' ends at the item's comma; running on would glue the next
            // item to this one.
            const qsizetype angle = closeAngles.find(close + 2);
            if (angle != NotFound && angle < commas.find(close + 2))
                pos = angle + 1;
        } else if (c == u'(' || c == u'<') {
            const qsizetype close = (c == u'(' ? closeParens : closeAngles).find(pos + 1);
            if (close == NotFound) {
                cutRest();
                return items;
            }
            pos = close + 1;
        } else if (c == u',') {
            cutItem(pos);
        } else if (pos == itemStart && atSigns.find(pos + 1) != NotFound) {
            // An unquoted name may hold a comma ("Doe, Jon <jon@example.org>"), and a comment
            // may follow the address ("eve@example.org (Lee, Eve)"): the item ends at the
            // first comma behind the address.
            const qsizetype behindAt = atSigns.find(pos + 1) + 2;
            const qsizetype comma = commas.find(behindAt);
            const qsizetype paren = openParens.find(behindAt);
            qsizetype itemEnd = comma;
            if (paren != NotFound && (comma == NotFound || paren < comma)) {
                const qsizetype closeParen = closeParens.find(behindAt);
                itemEnd = closeParen == NotFound ? NotFound : commas.find(closeParen + 1);
            }
            if (itemEnd == NotFound) {
                cutRest();
                return items;
            }
            cutItem(itemEnd);
        } else {
            ++pos;
        }
    }
    return items;
}
