#include "DataSampleLine.h"

#include "base/ShownText.h"

QString DataSampleLine::format(int column, const QString* heading, const QString& value)
{
    // Three digits at least; wider numbers keep every digit.
    QString line = u'[' + QStringLiteral("%1").arg(column, 3, 10, QLatin1Char('0'));
    if (heading)
        line += QStringLiteral(" - ") + *heading;
    line += QStringLiteral("]: ") + value;
    return line;
}

QuStringListRef DataSampleLine::forRecord(const QuStringList& record, const QuStringList* header)
{
    // A line shows only the start of its value and heading, so only the start is copied: a
    // value of megabytes costs no more than a short one.
    auto lines = QuStringListRef::create();
    for (int column = 0; column <= record.UBound(); ++column) {
        const bool headed = header && column <= header->UBound();
        const QString heading = headed ? ShownText::head(header->ItemView(column)).toString() : QString();
        lines->Append(
            format(column, headed ? &heading : nullptr, ShownText::head(record.ItemView(column)).toString()));
    }
    return lines;
}
