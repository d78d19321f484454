/*
 * Keeps strings in myArray: Item and SetItem check the index against UBound() and throw
 * std::out_of_range outside it, while Append and AppendAll add at the end and then call
 * SetSelected(true).
 */
#include "QuStringList.h"

#include <stdexcept>

namespace {
void checkIndex(int index, int ubound)
{
    // ubound itself is a valid index.
    if (index < 0 || index > ubound)
        throw std::out_of_range("QuStringList index " + std::to_string(index) + " outside 0.."
                                + std::to_string(ubound));
}
} // namespace

QString QuStringList::Item(int index) const
{
    checkIndex(index, UBound());
    return myArray.at(index);
}

void QuStringList::Append(const QString& value)
{
    myArray.append(value);
    SetSelected(true);
}

void QuStringList::AppendAll(QStringList values)
{
    // An empty argument changes nothing and skips SetSelected.
    if (values.isEmpty())
        return;
    if (myArray.isEmpty())
        myArray = std::move(values);
    else
        myArray.append(values);
    SetSelected(true);
}

void QuStringList::Constructor()
{
    myArray.clear();
}

void QuStringList::SetItem(int index, const QString& value)
{
    checkIndex(index, UBound());
    myArray[index] = value;
}
