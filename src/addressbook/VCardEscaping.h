#pragma once

#include <QString>
#include <QStringList>

/// vCard's text escapes: `\\`, `\n`, `\,` and `\;`, and the `;` that separates the parts of a
/// structured value such as N or ADR.
class VCardEscaping
{
public:
    /// Escapes a text value. Every line end (CRLF, CR or LF) becomes `\n`.
    static QString escape(QStringView text);
    /// Undoes escape(); `\N` is a line end too, and an unknown escape keeps its backslash.
    static QString unescape(QStringView text);
    /// Splits a structured value at its unescaped semicolons and unescapes each part.
    static QStringList splitStructured(QStringView value);
    /// Escapes each part and joins them with semicolons.
    static QString joinStructured(const QStringList& parts);
};
