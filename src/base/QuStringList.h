#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <atomic>

/// One imported record (field values in source column order) or one row of column headings,
/// with the record's tick. Lists are shared, never copied (QuStringListRef): the preview
/// window ticks the very records the import engine holds. The flag is atomic because the
/// preview (GUI thread) and the import job (engine thread) touch it at the same time; the
/// items are filled by one thread before the list is shared.
class QuStringList
{
public:
    QuStringList() = default;
    QuStringList(const QuStringList&) = delete;
    QuStringList& operator=(const QuStringList&) = delete;

    /// Index of the last item; -1 when the list is empty.
    int UBound() const { return int(myEnds.size()) - 1; }
    /// The item at the index. Throws std::out_of_range outside 0..UBound.
    QString Item(int index) const;
    /// The item at the index as a view into the list, valid while the list is unchanged.
    /// Throws std::out_of_range outside 0..UBound.
    QStringView ItemView(int index) const;
    /// Adds the value after the last item and ticks the list, every time.
    void Append(const QString& value);
    /// Adds the values after the last item and ticks the list when there was at least one.
    /// Sizes the storage exactly, so a file's records cost little more than their text.
    void AppendAll(const QStringList& values);
    /// Replaces the items with those of one text, cut where \a ends says each item ends, and
    /// ticks the list when there is at least one: a parser fills a record with no copy per item.
    void SetItems(QString text, QList<quint32> ends);
    /// Empties the list; the tick keeps its value.
    void Constructor();
    /// Replaces the item at the index; the tick is unchanged. Throws std::out_of_range outside 0..UBound.
    void SetItem(int index, const QString& value);
    void SetSelected(bool selected) { mySelected.store(selected, std::memory_order_relaxed); }
    bool IsSelected() const { return mySelected.load(std::memory_order_relaxed); }

    /// The items as a list (built on each call).
    QStringList items() const;

private:
    // One text holding every item back to back, and where each item ends. A record of a
    // million-line file then costs two allocations instead of one per field.
    QString myText;
    QList<quint32> myEnds;
    std::atomic<bool> mySelected { false };
};

using QuStringListRef = QSharedPointer<QuStringList>;
