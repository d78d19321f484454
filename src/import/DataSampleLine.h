#pragma once

#include "base/QuStringList.h"

#include <QString>

/// The text of one entry of a field-mapping pop-up: "[007 - Phone]: 555-0100", or
/// "[007]: 555-0100" without a heading. The import window reads the column back from the
/// three digits after the bracket.
class DataSampleLine
{
public:
    static QString format(int column, const QString* heading, const QString& value);
    /// One line per field of the record, headed where the heading list reaches that column.
    /// A line holds the start of its value and of its heading (as ShownText cuts them).
    static QuStringListRef forRecord(const QuStringList& record, const QuStringList* header);
};
