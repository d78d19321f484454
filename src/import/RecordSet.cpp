#include "RecordSet.h"

#include <QThreadPool>

namespace {

// Below this many records a set is freed where its last holder lets go of it.
constexpr qsizetype BackgroundFreeThreshold = 10000;

void freeRecordSet(const RecordSet* set)
{
    QThreadPool* pool
        = set->records.size() < BackgroundFreeThreshold ? nullptr : QThreadPool::globalInstance();
    if (!pool) {
        delete set;
        return;
    }
    pool->start([set] { delete set; });
}

} // namespace

RecordSetPtr RecordSet::share(QList<QuStringListRef> records, QuStringListRef header)
{
    auto* set = new RecordSet { std::move(records), std::move(header) };
    return RecordSetPtr(set, &freeRecordSet);
}
