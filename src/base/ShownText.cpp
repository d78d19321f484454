/*
 * Cuts texts to a bounded start for display; cut makes a copy only when the text is longer than
 * MaxLength.
 */
#include "ShownText.h"

#include <algorithm>

QStringView ShownText::head(QStringView text, qsizetype length)
{
    length = std::max(length, qsizetype(0));
    if (text.size() <= length)
        return text;
    // A high surrogate as the last kept unit would split its pair, so a cut at 300 keeps 299
    // units.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.first(length);
}

QString ShownText::cut(const QString& text)
{
    if (text.size() <= MaxLength)
        return text;
    return head(text).toString();
}
