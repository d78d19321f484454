/*
 * Builds the quoted heading line and rewrites line ends in texts; both use the LineEnd sequence.
 */
#include "export/TextExportFormat.h"

namespace TextExportFormat {

namespace {

void appendQuoted(QString& line, QStringView value)
{
    line += u'"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'"' && c != u'\r' && c != u'\n')
            continue;
        // Appends, in one step, the run of ordinary characters since the last special one. For a"b
        // this adds a, then the doubled quote, then b at the end.
        line += value.mid(plainFrom, i - plainFrom);
        if (c == u'"') {
            line += u"\"\"";
        } else {
            line += LineEnd;
            // Skips the LF of a CR LF pair, so the pair yields one LineEnd, not two.
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
        }
        plainFrom = i + 1;
    }
    line += value.mid(plainFrom);
    line += u'"';
}

} // namespace

QString headingLine(const QStringList& names)
{
    QString line;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Commas go only between names, and an empty list gives an empty line.
        if (i > 0)
            line += u',';
        appendQuoted(line, names[i]);
    }
    return line;
}

QString replaceLineEnds(const QString& text, QStringView replacement)
{
    // Text with no line ends is returned as is, with no copy built.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result += replacement;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace TextExportFormat
