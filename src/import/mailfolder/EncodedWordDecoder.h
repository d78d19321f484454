#pragma once

#include <QString>

/// Decodes the MIME encoded words of a header text (`=?UTF-8?Q?J=C3=B6rg?=`,
/// `=?ISO-8859-1?B?SvZyZw==?=`): Q and B encodings, in any charset QStringDecoder knows.
/// Text outside encoded words is kept as it is; a word with an unknown charset, an unknown
/// encoding or a broken payload is kept raw, so nothing is lost.
class EncodedWordDecoder
{
public:
    static QString decode(const QString& text);
};
