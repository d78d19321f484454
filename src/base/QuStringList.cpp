/*
 * Stores a record's items as one joined text plus the end offset of each item. Item i runs from
 * the previous end (0 for the first item) to its own end. Readers slice that text, Append and
 * AppendAll extend it and tick the list, and SetItem rebuilds the whole list through items and
 * AppendAll.
 */
#include "QuStringList.h"

#include <stdexcept>

namespace {
void checkIndex(int index, int ubound)
{
    if (index < 0 || index > ubound)
        throw std::out_of_range(
            "QuStringList index " + std::to_string(index) + " outside 0.." + std::to_string(ubound));
}
} // namespace

QString QuStringList::Item(int index) const
{
    checkIndex(index, UBound());
    // With ends [3, 3, 8] over "abcdefgh", item 0 is "abc", item 1 is empty and item 2 is "defgh".
    const quint32 begin = index == 0 ? 0 : myEnds.at(index - 1);
    return myText.mid(begin, myEnds.at(index) - begin);
}

QStringView QuStringList::ItemView(int index) const
{
    checkIndex(index, UBound());
    const quint32 begin = index == 0 ? 0 : myEnds.at(index - 1);
    return QStringView(myText).mid(begin, myEnds.at(index) - begin);
}

QStringList QuStringList::items() const
{
    QStringList result;
    result.reserve(myEnds.size());
    quint32 begin = 0;
    for (quint32 end : myEnds) {
        result.append(myText.mid(begin, end - begin));
        begin = end;
    }
    return result;
}

void QuStringList::Append(const QString& value)
{
    myText.append(value);
    myEnds.append(quint32(myText.size()));
    SetSelected(true);
}

void QuStringList::AppendAll(const QStringList& values)
{
    if (values.isEmpty())
        return;
    qsizetype total = myText.size();
    for (const QString& value : values)
        total += value.size();
    // Exact sizes: geometric growth would leave up to half of each record unused.
    QString text;
    text.reserve(total);
    text.append(myText);
    QList<quint32> ends;
    ends.reserve(myEnds.size() + values.size());
    ends.append(myEnds);
    for (const QString& value : values) {
        text.append(value);
        ends.append(quint32(text.size()));
    }
    myText = std::move(text);
    myEnds = std::move(ends);
    SetSelected(true);
}

void QuStringList::SetItems(QString text, QList<quint32> ends)
{
    Q_ASSERT(ends.isEmpty() || ends.last() <= quint32(text.size()));
    myText = std::move(text);
    myEnds = std::move(ends);
    if (!myEnds.isEmpty())
        SetSelected(true);
}

void QuStringList::Constructor()
{
    myText.clear();
    myEnds.clear();
}

void QuStringList::SetItem(int index, const QString& value)
{
    checkIndex(index, UBound());
    QStringList all = items();
    all[index] = value;
    // The tick is saved before the rebuild because AppendAll sets it, and it is restored
    // afterwards.
    const bool selected = IsSelected();
    Constructor();
    AppendAll(all);
    SetSelected(selected);
}
