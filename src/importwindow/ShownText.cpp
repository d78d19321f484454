/*
 * Shortens long texts for display, dropping a final high surrogate so half a pair never shows.
 */
#include "ShownText.h"

QString ShownText::cut(const QString& text)
{
    if (text.size() <= kMaxLength)
        return text;
    qsizetype length = kMaxLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
