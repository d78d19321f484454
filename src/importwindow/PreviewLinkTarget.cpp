/*
 * Decides whether a cell value becomes an address to open. Values starting with http: or https: go
 * to webAddress for a strict parse. Any other value must pass isPlainMailAddress before it becomes
 * a mailto: address, and everything else yields an invalid QUrl.
 */
#include "PreviewLinkTarget.h"

namespace PreviewLinkTarget {

namespace {

bool startsWithScheme(const QString& value, QLatin1String scheme)
{
    return value.startsWith(scheme, Qt::CaseInsensitive);
}

QUrl webAddress(const QString& value)
{
    // StrictMode makes a malformed address invalid instead of repaired, and a URL with no host is
    // refused as well.
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

} // namespace

bool isPlainMailAddress(const QString& value)
{
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    // A leading or trailing "@" fails, and so does a second one: "@b", "a@" and "a@b@c" all fail.
    if (at <= 0 || at == value.size() - 1 || value.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    // "?" and "&" would add headers or a body, "," and ";" further recipients, "%" encoded
    // forms of all these; ":", "/", "#" and the brackets have no place in a bare address.
    static const QString forbidden = QStringLiteral("?&,;%:/\\#<>\"()[]");
    for (const QChar c : value) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || forbidden.contains(c))
            return false;
    }
    return true;
}

QUrl forValue(const QString& value)
{
    if (startsWithScheme(value, QLatin1String("http:")) || startsWithScheme(value, QLatin1String("https:")))
        return webAddress(value);
    if (!isPlainMailAddress(value))
        return {};
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address as literal text rather than as percent-encoded input.
    mail.setPath(value, QUrl::DecodedMode);
    return mail.isValid() ? mail : QUrl();
}

} // namespace PreviewLinkTarget
