/*
 * Makes the failure-message summary of the settings and turns the port field's text into a port,
 * or nothing when the text is not one.
 */
#include "DBConnectionSettings.h"

QString DBConnectionSettings::summary() const
{
    const QString separator = QStringLiteral("; ");
    return host + separator + QString::number(port) + separator + userName + separator + databaseName;
}

std::optional<int> DBConnectionSettings::parsePort(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    int port = 0;
    for (const QChar c : digits) {
        // QChar::isDigit would also take other scripts' digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Digits accumulate left to right: "443" gives 4, 44, then 443.
        port = port * 10 + (c.unicode() - '0');
        if (port > 65535) // also keeps a long text from overflowing
            return std::nullopt;
    }
    // All-zero text such as "0" or "00" arrives here as 0 and is refused.
    if (port < 1)
        return std::nullopt;
    return port;
}
