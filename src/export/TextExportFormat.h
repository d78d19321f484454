#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

/// The framing of a text export file: every field in double quotes, a comma between the
/// headings, a comma after every field of a row (the last one too), CR LF before every row,
/// no line end after the last line and no byte-order mark.
///
/// Inside a field a double quote is doubled and every line end (CR LF, a lone CR or a lone
/// LF) becomes CR LF, so that any CSV reader gets each value back whole. Rows are framed and
/// encoded in one pass: ExportRowFormatter writes each field with
/// ExportTextEncoder::writeRowField.
namespace TextExportFormat {

inline constexpr QStringView LineEnd = u"\r\n";

/// The heading line: "N1","N2","N3" (no comma after the last name).
QString headingLine(const QStringList& names);

/// \a text with every line end (CR LF, CR or LF) replaced by \a replacement.
QString replaceLineEnds(const QString& text, QStringView replacement);

} // namespace TextExportFormat
