#pragma once

#include "base/QuStringList.h"

#include <QList>
#include <QString>

/// What a source test (text file or mail folder) hands back to the engine: the records it
/// read, the column headings (null when the source has none) and the one-line summary the
/// import window shows. The engine takes them over as its new record set.
struct SourceTestOutcome
{
    QList<QuStringListRef> records;
    QuStringListRef header;
    QString summary;
    bool canceled = false;
};
