/*
 * Builds the preview's one-line texts from record values. shownValue flattens line ends, while
 * shownStart and summary first take only the head of each value through ShownText, flatten it,
 * then cut the result. The counter and detail info texts are formatted from plain numbers.
 */
#include "PreviewText.h"

#include "base/QuStringList.h"
#include "base/ShownText.h"

namespace PreviewText {

QString shownValue(const QString& value)
{
    const auto isLineEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    // A value with no line end is returned as it is, without building a copy.
    if (std::none_of(value.begin(), value.end(), isLineEnd))
        return value;
    QString shown;
    shown.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (!isLineEnd(c)) {
            shown.append(c);
            continue;
        }
        // Files from three platforms meet here: CRLF is one line end, not two.
        if (c == QLatin1Char('\r') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
            ++i;
        // Example: "a\r\nb\nc" becomes "a | b | c", and a lone CR also gives one separator.
        shown.append(QLatin1String(" | "));
    }
    return shown;
}

QString shownStart(QStringView value)
{
    return ShownText::cut(shownValue(ShownText::head(value).toString()));
}

QString summary(const QuStringList& record)
{
    // Only the start of the record is shown; what lies past it is never copied.
    QString text;
    // The loop stops once the text grows past ShownText::MaxLength, so at most one field beyond
    // the cut point is read before the final cut.
    for (int j = 0; j <= record.UBound() && text.size() <= ShownText::MaxLength; ++j) {
        if (j > 0)
            text.append(QLatin1String(", "));
        text.append(shownValue(ShownText::head(record.ItemView(j)).toString()));
    }
    return ShownText::cut(text);
}

QString counterText(qsizetype ticked)
{
    if (ticked == 0)
        return QStringLiteral(" No record selected for import");
    if (ticked == 1)
        return QStringLiteral("1 record selected for import");
    return QString::number(ticked) + QStringLiteral(" records selected for import");
}

QString detailInfoText(qsizetype recordNumber, qsizetype fields)
{
    return QStringLiteral("Record ") + QString::number(recordNumber) + QStringLiteral(": ")
        + QString::number(fields) + QStringLiteral(" fields");
}

} // namespace PreviewText
