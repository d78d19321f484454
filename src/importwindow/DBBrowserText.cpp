/*
 * Builds the browser's user-visible texts from plain values, with no widget involved: each
 * function joins its arguments into a fixed sentence, and rowText also limits how much of a row's
 * values it copies before the shared cut.
 */
#include "DBBrowserText.h"

#include "base/ShownText.h"

QString DBBrowserText::rowText(const QStringList& values)
{
    QString text;
    for (const QString& value : values) {
        if (!text.isEmpty())
            text += QLatin1String("; ");
        // What lies past the cut is never shown, so it is not copied either.
        text += ShownText::head(value, ShownText::MaxLength + 1 - text.size());
        // Once the text is longer than MaxLength, the remaining values are skipped; the one extra
        // character requested above is what lets cut see that the text needs cutting.
        if (text.size() > ShownText::MaxLength)
            break;
    }
    // The cut is applied once to the joined text, so the separators count toward the shown length
    // too.
    return ShownText::cut(text);
}

QString DBBrowserText::fieldText(const QString& name, const QString& type)
{
    return name + QLatin1String(" [") + type + QLatin1Char(']');
}

QString DBBrowserText::recordCountText(qsizetype count)
{
    // Only zero and one get worded forms; any other count, such as 2, gives "2 records in table.".
    if (count == 0)
        return QStringLiteral("No records in table.");
    if (count == 1)
        return QStringLiteral("One record in table.");
    return QString::number(count) + QLatin1String(" records in table.");
}

QString DBBrowserText::connectFailureText(const QString& summary, const QString& error)
{
    // The summary sits on its own line, and the client's error text follows after a blank line.
    return QStringLiteral("Failed to connect to the DB server\n") + summary + QLatin1String("\n\n") + error;
}

QString DBBrowserText::badPortText()
{
    return QStringLiteral("The port must be a number from 1 to 65535.");
}

QString DBBrowserText::noTableSelectedText()
{
    return QStringLiteral("No table is selected. Choose the table whose rows you want to use.");
}

QString DBBrowserText::noImportWindowText()
{
    return QStringLiteral("The import window that opened the Database Browser has been closed. "
                          "Use \"Choose DB...\" in an import window to send it rows.");
}

QString DBBrowserText::importWindowBusyText()
{
    return QStringLiteral("The import window is still reading a source or importing. "
                          "Use the values again when it has finished.");
}

QString DBBrowserText::rowsUnreadableText(const QString& table, const QString& error)
{
    return QStringLiteral("The rows of the table \"") + table + QLatin1String("\" could not be read.\n\n")
        + error;
}

QString DBBrowserText::tablesUnreadableText(const QString& error)
{
    return QStringLiteral("The list of tables could not be read.\n\n") + error;
}

QString DBBrowserText::fieldsUnreadableText(const QString& table, const QString& error)
{
    return QStringLiteral("The fields of the table \"") + table + QLatin1String("\" could not be read.\n\n")
        + error;
}
