#pragma once

#include "base/QuStringList.h"

#include <QList>
#include <QSharedPointer>

/// The records of one source read, with their column headings (null when the source has
/// none). A set never changes once it is shared: a new read or a database hand-over makes a
/// new set, so a preview window or a running job keeps the set it started with. Only the
/// records' selected flags change, and those are atomic.
struct RecordSet
{
    QList<QuStringListRef> records;
    QuStringListRef header;

    int count() const { return int(records.size()); }

    /// Shares a new set. When its last holder lets go of a large set, the set is freed on a
    /// background thread: freeing a million records takes a quarter of a second, which the
    /// GUI thread, where a new test replaces the set it held, must not spend.
    static QSharedPointer<const RecordSet> share(QList<QuStringListRef> records, QuStringListRef header = {});
};

using RecordSetPtr = QSharedPointer<const RecordSet>;
