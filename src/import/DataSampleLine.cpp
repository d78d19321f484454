#include "DataSampleLine.h"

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
    auto lines = QuStringListRef::create();
    const QStringList values = record.items();
    const QStringList headingList = header ? header->items() : QStringList();
    const QStringList* headings = header ? &headingList : nullptr;
    for (int column = 0; column < values.size(); ++column) {
        const QString* heading = headings && column < headings->size() ? &headings->at(column) : nullptr;
        lines->Append(format(column, heading, values.at(column)));
    }
    return lines;
}
