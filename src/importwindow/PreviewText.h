#pragma once

#include <QString>
#include <QStringView>

class QuStringList;

/// The texts of the record preview window, free of widgets.
namespace PreviewText {

/// The value on one line: every line end (CR, LF or CRLF) shows as " | ".
QString shownValue(const QString& value);
/// The start of the value (as ShownText cuts it) on one line, for a list cell.
QString shownStart(QStringView value);
/// The record's fields joined by ", ", each on one line; an empty field still gets its ", ".
/// Only the start shows (as ShownText cuts it): the fields past it are not read.
QString summary(const QuStringList& record);
/// " No record selected for import", "1 record selected for import" or
/// "<n> records selected for import".
QString counterText(qsizetype ticked);
/// "Record <number>: <fields> fields"; the number counts from 1.
QString detailInfoText(qsizetype recordNumber, qsizetype fields);

} // namespace PreviewText
