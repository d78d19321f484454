#pragma once

#include <QString>
#include <QStringList>

/// The texts of the database browser, free of widgets.
namespace DBBrowserText {

/// One row of the values list: the values joined by "; ". A separator goes before a value
/// only once something has been collected, so leading empty values leave no trace, later
/// ones do, and a row of empty values gives the empty text. The text is cut as ShownText
/// cuts it.
QString rowText(const QStringList& values);
/// One row of the fields list: "name [type]".
QString fieldText(const QString& name, const QString& type);
/// "No records in table.", "One record in table." or "<n> records in table.".
QString recordCountText(qsizetype count);
/// The message of a failed connection: the summary of the settings (never the password)
/// and the client's error text.
QString connectFailureText(const QString& summary, const QString& error);

/// Messages of the checks before a connection or a hand-over.
QString badPortText();
QString noTableSelectedText();
QString noImportWindowText();
QString importWindowBusyText();
QString rowsUnreadableText(const QString& table, const QString& error);
QString tablesUnreadableText(const QString& error);
QString fieldsUnreadableText(const QString& table, const QString& error);

} // namespace DBBrowserText
