#include "VersionComparison.h"

namespace VersionComparison {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A run of digits of any length: leading zeros don't count, then the longer run is the larger
// number, and runs of the same length compare digit by digit. So 1.0 equals 1.00, and a part
// beyond the range of any integer type still compares by its value.
int compareNumbers(QStringView a, QStringView b)
{
    auto significant = [](QStringView digits) {
        qsizetype first = 0;
        while (first < digits.size() - 1 && digits[first] == u'0')
            ++first;
        return digits.mid(first);
    };
    const QStringView x = significant(a);
    const QStringView y = significant(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

} // namespace

CharType getCharType(QStringView text)
{
    if (text == u".")
        return Period;
    if (text.isEmpty())
        return Text;
    for (QChar c : text) {
        if (!isDigit(c))
            return Text;
    }
    return Number;
}

QStringList splitVersion(const QString& version)
{
    QStringList parts;
    if (version.isEmpty()) {
        parts.append(QString());
        return parts;
    }
    QString current = version.left(1);
    CharType currentType = getCharType(current);
    for (qsizetype i = 1; i < version.size(); ++i) {
        const QChar c = version[i];
        const CharType type = getCharType(QStringView(&c, 1));
        if (type != currentType || currentType == Period) {
            parts.append(current);
            current = c;
        } else {
            current += c;
        }
        currentType = type;
    }
    parts.append(current);
    return parts;
}

bool compareVersion(const QString& newVersion, const QString& currentVersion)
{
    const QStringList current = splitVersion(currentVersion);
    const QStringList newer = splitVersion(newVersion);
    const qsizetype common = qMin(current.size(), newer.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QString& c = current[i];
        const QString& n = newer[i];
        const CharType cType = getCharType(c);
        const CharType nType = getCharType(n);
        if (cType == Number && nType == Number) {
            const int order = compareNumbers(n, c);
            if (order != 0)
                return order > 0;
        } else if (cType == Text && nType == Text) {
            const int order = n.compare(c);
            if (order != 0)
                return order > 0;
        } else if (cType == Period && nType == Period) {
            continue;
        } else if (nType == Text) {
            return false; // a number or a period beats text
        } else if (cType == Text) {
            return true;
        } else {
            // A number against a period: the number side is newer.
            return nType == Number;
        }
    }
    if (current.size() == newer.size())
        return false;
    // The part after the common ones decides: a number or a period makes the longer version
    // newer (2.0.1 after 2.0), text makes it older (1.0b2 before 1.0).
    const bool newIsLonger = newer.size() > current.size();
    const QString& next = newIsLonger ? newer[common] : current[common];
    const bool longerIsNewer = getCharType(next) != Text;
    return newIsLonger == longerIsNewer;
}

} // namespace VersionComparison
