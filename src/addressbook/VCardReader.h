#pragma once

#include "addressbook/VCardProperty.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// The syntax layer's reader: turns the bytes of one card file into content lines.
///
/// Reads vCard 2.1, 3.0 and 4.0: CRLF, LF or CR line ends, folded lines, 2.1's
/// QUOTED-PRINTABLE (with soft line breaks) and CHARSET, bare 2.1 parameter words, quoted
/// parameter values and `itemN.` group prefixes. Values stay escaped; VCardEscaping
/// splits and unescapes them.
class VCardReader
{
public:
    /// The card in the bytes, or nothing with the reason in errorString: not a vCard, cut
    /// short, binary, a second card in the same file, or text in no known encoding.
    static std::optional<VCard> read(const QByteArray& bytes, QString* errorString);
};
