#pragma once

#include <QByteArray>
#include <QStringList>

/// The syntax layer's writer: one vCard 3.0 card from its content lines, in UTF-8 with CRLF
/// line ends, each line folded so that no physical line exceeds 75 octets.
class VCardWriter
{
public:
    /// BEGIN, VERSION:3.0, the given lines (already escaped) and END.
    static QByteArray write(const QStringList& contentLines);
    /// Appends one content line, folded, with its CRLF.
    static void appendFolded(QByteArray& out, QStringView line);
};
