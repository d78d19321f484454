/*
 * Tests the string list and its selected flag, the tick. Appending ticks it even for an empty
 * value, while AppendAll of nothing, SetItem and Constructor leave it alone. Indexes outside the
 * items throw std::out_of_range, and item views show each item.
 */
#include "base/QuStringList.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(QuStringList, StartsEmptyAndUnticked)
{
    QuStringList list;
    // UBound is the last valid index, so an empty list gives -1.
    EXPECT_EQ(list.UBound(), -1);
    EXPECT_FALSE(list.IsSelected());
}

TEST(QuStringList, EveryAppendTicksTheListEvenForAnEmptyValue)
{
    QuStringList list;
    list.Append(QString());
    EXPECT_EQ(list.UBound(), 0);
    EXPECT_EQ(list.Item(0), QString());
    EXPECT_TRUE(list.IsSelected());

    list.SetSelected(false);
    list.Append(QStringLiteral("x"));
    EXPECT_TRUE(list.IsSelected());
}

TEST(QuStringList, AppendAllTicksOnlyWhenSomethingCame)
{
    QuStringList list;
    list.AppendAll({});
    EXPECT_FALSE(list.IsSelected());
    list.AppendAll({ QStringLiteral("a"), QString() });
    // The tick is cleared here so that the next AppendAll shows it sets the tick again.
    list.SetSelected(false);
    list.AppendAll({ QStringLiteral("c") });
    EXPECT_TRUE(list.IsSelected());
    EXPECT_EQ(list.items(), QStringList({ QStringLiteral("a"), QString(), QStringLiteral("c") }));
}

TEST(QuStringList, SetItemAndConstructorLeaveTheTickAlone)
{
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        QuStringList list;
        list.Append(QStringLiteral("a"));
        list.SetSelected(selected);
        list.SetItem(0, QStringLiteral("b"));
        EXPECT_EQ(list.Item(0), QStringLiteral("b"));
        EXPECT_EQ(list.IsSelected(), selected);
        // Constructor empties the items, bringing UBound back to -1, without touching the tick.
        list.Constructor();
        EXPECT_EQ(list.UBound(), -1);
        EXPECT_EQ(list.IsSelected(), selected);
    }
}

TEST(QuStringList, IndexesOutsideTheItemsAreRefused)
{
    QuStringList list;
    list.Append(QStringLiteral("only"));
    // Both one below the first index and one past the last are tried.
    for (int index : { -1, 1 }) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list.Item(index), std::out_of_range);
        EXPECT_THROW(list.ItemView(index), std::out_of_range);
        EXPECT_THROW(list.SetItem(index, QStringLiteral("x")), std::out_of_range);
    }
    EXPECT_EQ(list.Item(0), QStringLiteral("only"));
}

TEST(QuStringList, ItemViewsShowEachItemOfTheSharedText)
{
    QuStringList list;
    list.AppendAll({ QStringLiteral("ab"), QString(), QStringLiteral("c") });
    EXPECT_EQ(list.ItemView(0), u"ab");
    EXPECT_TRUE(list.ItemView(1).isEmpty());
    EXPECT_EQ(list.ItemView(2), u"c");
}
