/*
 * Tests how the mapping pop-ups of the import window fill from the rows they are handed, and how
 * the engine's field mapping stays in step with them. The fixture subclass adds three helpers.
 * popup finds a combo box by object name and block index. map picks the row whose item data is a
 * column number, as a user would. mapped reads back the column FieldMapping holds for a key built
 * from a code, a block index and a type label. Each test hands rows over first, then drives the
 * pop-ups and compares what they show with what the engine stores; the last tests cover label
 * translation and very long values.
 */
#include "ImportWindowFixture.h"

#include "import/FieldMapping.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

class ImportWindowMappingTest : public ImportWindowFixture
{
protected:
    // The default index of -1 is used for the pop-ups the tests address without a block index;
    // repeated blocks are addressed from 0 upward.
    QComboBox* popup(const char* name, int index = -1) { return window->control<QComboBox>(name, index); }
    /// Chooses the row of the column as the user would.
    void map(const char* name, int column, int index = -1)
    {
        // findData matches the column stored as item data, so the chosen row does not depend on
        // heading text; a column the pop-up lacks gives -1, which clears the selection.
        popup(name, index)->setCurrentIndex(popup(name, index)->findData(column));
    }
    int mapped(int code, int slot, const char* label)
    {
        // The tests read -1 from FieldMapping::column as "no column under this key".
        return window->engine().fieldMapping().column(
            FieldMapping::key(code, slot, QString::fromLatin1(label)));
    }
};

TEST_F(ImportWindowMappingTest, RowsOfTheFirstRecordFillEveryMappingPopup)
{
    // Two records of three columns, with one heading per column.
    handOverRows(
        { { "Ann", "Smith", "ann@example.org" }, { "Bob", "Jones", "bob" } }, { "First", "Last", "Mail" });
    EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), QStringLiteral("2 records [3 fields]."));
    EXPECT_TRUE(window->control("RunImportButton")->isEnabled());

    // An empty row that maps nothing comes first, then one row per column as "[index - heading]:
    // value", taken from the first record only; "Bob" and "Jones" never appear.
    const QStringList rows { "", "[000 - First]: Ann", "[001 - Last]: Smith",
        "[002 - Mail]: ann@example.org" };
    for (const char* name : { "FirstNameDetail", "NoticesDetail", "HomepageDetail" }) {
        SCOPED_TRACE(name);
        QStringList shown;
        for (int i = 0; i < popup(name)->count(); ++i)
            shown << popup(name)->itemText(i);
        EXPECT_EQ(shown, rows);
        // Filling leaves the empty row chosen, so nothing is mapped yet.
        EXPECT_EQ(popup(name)->currentIndex(), 0);
    }
    // Hidden address blocks are filled like the shown one.
    EXPECT_EQ(popup("AddressStreetDetail", 3)->count(), 4);
    // Four rows, that is the empty row plus the three columns, as in the shown blocks.
    EXPECT_EQ(popup("AIMDetail", 1)->count(), 4);
    // Type pop-ups keep their rows.
    EXPECT_EQ(popup("PhoneDetailType", 0)->count(), 8);
}

TEST_F(ImportWindowMappingTest, EveryChangeSendsTheWholeMapping)
{
    // One record of six columns without headings.
    handOverRows({ { "Ann", "Smith", "555-0100", "ann@example.org", "Main St 1", "12345" } });
    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);
    // The type is chosen before the phone pop-up is mapped, so the key for block 2 is created with
    // "Work Fax".
    popup("PhoneDetailType", 2)->setCurrentIndex(popup("PhoneDetailType", 2)->findText("Work Fax"));
    map("PhoneDetail", 2, 2);
    map("EmailDetail", 3, 1);
    map("AddressZIPDetail", 5, 0);

    const FieldMapping& mapping = window->engine().fieldMapping();
    // Five keys, one per map call; the earlier type choice on an unmapped block adds none.
    EXPECT_EQ(mapping.count(), 5);
    // Each key pairs a code, the block index and a type label, with "-" for details that have no
    // type. For example, phone block 2 typed "Work Fax" and mapped to column 2 gives key(16, 2,
    // "Work Fax") → 2.
    EXPECT_EQ(mapped(8, 0, "-"), 0);
    EXPECT_EQ(mapped(11, 0, "-"), 1);
    EXPECT_EQ(mapped(16, 2, "Work Fax"), 2);
    // The e-mail and ZIP keys carry "Home" and "Work", the labels their untouched type pop-ups
    // already showed.
    EXPECT_EQ(mapped(7, 1, "Home"), 3);
    EXPECT_EQ(mapped(20, 0, "Work"), 5);

    // The empty row takes the field out; the rest stays.
    popup("FirstNameDetail")->setCurrentIndex(0);
    // Choosing row 0 drops only that key, so the count goes from 5 to 4 and the last-name key
    // keeps column 1.
    EXPECT_EQ(mapping.count(), 4);
    EXPECT_EQ(mapped(8, 0, "-"), -1);
    EXPECT_EQ(mapped(11, 0, "-"), 1);
}

TEST_F(ImportWindowMappingTest, EveryTypeChangeReachesTheEngineAtOnce)
{
    // One record whose five columns feed the four cases below and the AIM check after the loop.
    handOverRows({ { "ann@example.org", "icq-1", "Main St 1", "555-0100", "aim-1" } });
    struct Case
    {
        const char* detail;
        int index;
        int column;
        const char* typePopup;
        int code;
        const char* from;
        const char* to;
    };
    // Each case gives the detail pop-up, its block, its column, the type pop-up of that block, the
    // key code, and the label to start from and the label to switch to.
    const Case cases[] = {
        { "EmailDetail", 0, 0, "EmailDetailType", 7, "Work", "Home" },
        { "ICQDetail", 1, 1, "ChatDetailType", 10, "Home", "Other" },
        { "AddressStreetDetail", 0, 2, "AddressDetailType", 18, "Work", "Home" },
        { "PhoneDetail", 3, 3, "PhoneDetailType", 16, "Main", "Mobile" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typePopup);
        QComboBox* type = popup(c.typePopup, c.index);
        type->setCurrentIndex(type->findText(QString::fromLatin1(c.from)));
        map(c.detail, c.column, c.index);
        // The loop stops here if the starting key is absent, since the checks after the type
        // change depend on it.
        ASSERT_EQ(mapped(c.code, c.index, c.from), c.column);

        // No mapping pop-up changes: the type alone must reach the engine.
        type->setCurrentIndex(type->findText(QString::fromLatin1(c.to)));
        // The key moves to the new label and the old label no longer holds the column.
        EXPECT_EQ(mapped(c.code, c.index, c.to), c.column);
        EXPECT_EQ(mapped(c.code, c.index, c.from), -1);
    }
    // One chat type serves the three chat columns of its row.
    map("AIMDetail", 4, 1);
    popup("ChatDetailType", 1)->setCurrentIndex(popup("ChatDetailType", 1)->findText("Work"));
    // One type change relabels both chat keys: ICQ still maps column 1, and AIM under code 1 maps
    // column 4.
    EXPECT_EQ(mapped(10, 1, "Work"), 1);
    EXPECT_EQ(mapped(1, 1, "Work"), 4);
}

TEST_F(ImportWindowMappingTest, OpeningAPreviewKeepsEveryChosenColumn)
{
    handOverRows({ { "Ann", "Smith", "ann@example.org", "Main St 1" } });
    map("FirstNameDetail", 0);
    map("LastNameDetail", 1);
    map("EmailDetail", 2, 0);
    map("AddressStreetDetail", 3, 1);
    // The copy is taken before the preview opens, so the final equality shows that opening the
    // preview changed no key.
    const FieldMapping before = window->engine().fieldMapping();
    ASSERT_EQ(before.count(), 4);

    window->control<QPushButton>("PreviewBevelButton")->click();
    ASSERT_TRUE(window->previewWindow());
    // ExtractFieldID reads the column back from the chosen row, or -1 when the empty row is
    // chosen.
    EXPECT_EQ(ImportWindow::ExtractFieldID(popup("FirstNameDetail")), 0);
    EXPECT_EQ(ImportWindow::ExtractFieldID(popup("LastNameDetail")), 1);
    EXPECT_EQ(ImportWindow::ExtractFieldID(popup("EmailDetail", 0)), 2);
    EXPECT_EQ(ImportWindow::ExtractFieldID(popup("AddressStreetDetail", 1)), 3);
    EXPECT_EQ(ImportWindow::ExtractFieldID(popup("NicknameDetail")), -1);
    // Five rows is the empty row plus the four columns, so the pop-ups were not refilled with
    // anything else.
    EXPECT_EQ(popup("FirstNameDetail")->count(), 5);
    EXPECT_EQ(window->engine().fieldMapping(), before);
}

TEST_F(ImportWindowMappingTest, ColumnsFromOneThousandUpMapToTheirOwnColumn)
{
    QStringList wide;
    // 1005 columns named v0 to v1004.
    for (int column = 0; column < 1005; ++column)
        wide << QStringLiteral("v%1").arg(column);
    handOverRows({ wide });
    auto* last = popup("LastNameDetail");
    // 1006 rows: the empty row plus one per column.
    ASSERT_EQ(last->count(), 1006);
    // The row is the column plus one, so row 1003 holds column 1002. Without a heading the " -
    // heading" part is left out, and the four-digit number is printed whole.
    EXPECT_EQ(last->itemText(1003), QStringLiteral("[1002]: v1002"));
    last->setCurrentIndex(1003);
    EXPECT_EQ(ImportWindow::ExtractFieldID(last), 1002);
    // The engine key holds 1002 too.
    EXPECT_EQ(mapped(11, 0, "-"), 1002);
}

TEST_F(ImportWindowMappingTest, ANewSourceResetsThePopupsAndTheMappingTogether)
{
    handOverRows({ { "Ann", "Smith" } });
    map("FirstNameDetail", 0);
    ASSERT_EQ(mapped(8, 0, "-"), 0);

    // A three-column source gives four rows with the empty row chosen again.
    handOverRows({ { "Bob", "Jones", "bob@example.org" } });
    EXPECT_EQ(popup("FirstNameDetail")->count(), 4);
    EXPECT_EQ(popup("FirstNameDetail")->currentIndex(), 0);
    // What the pop-ups show is what the import uses.
    EXPECT_TRUE(window->engine().fieldMapping().isEmpty());

    // A source without records leaves the pop-ups as they were.
    map("FirstNameDetail", 2);
    // An empty row list keeps both the four rows and the column 2 chosen just before.
    handOverRows({});
    EXPECT_EQ(popup("FirstNameDetail")->count(), 4);
    EXPECT_EQ(mapped(8, 0, "-"), 2);
}

TEST_F(ImportWindowMappingTest, AnEmailRowWithoutAtShowsItsWarning)
{
    // Column 2's heading "Name@" has an '@', but its value "Ann" has none.
    handOverRows({ { "ann@example.org", "no address", "Ann" } }, { "Mail", "Other", "Name@" });
    // One warning icon per e-mail block, 0 and 1.
    QWidget* icon0 = window->control("EmailErrorIcom", 0);
    QWidget* icon1 = window->control("EmailErrorIcom", 1);
    // Column 1's value "no address" has no '@', so block 0 warns.
    map("EmailDetail", 1, 0);
    // isVisibleTo checks against the parent, so the test passes even when the window is not on
    // screen.
    EXPECT_TRUE(icon0->isVisibleTo(icon0->parentWidget()));
    EXPECT_EQ(icon0->toolTip(),
        QStringLiteral("The field contains no '@' character. You may import the data, though."));
    EXPECT_FALSE(qobject_cast<QLabel*>(icon0)->pixmap().isNull());
    EXPECT_TRUE(icon1->isHidden());

    // An "@" in the heading counts as well.
    map("EmailDetail", 2, 1);
    // Block 1 stays quiet although "Ann" lacks an '@', because the heading of column 2 has one.
    EXPECT_TRUE(icon1->isHidden());
    map("EmailDetail", 0, 0);
    EXPECT_TRUE(icon0->isHidden());
    // Hiding the warning also clears its tool tip.
    EXPECT_TRUE(icon0->toolTip().isEmpty());
}

TEST_F(ImportWindowMappingTest, AMappedDetailWithoutTypeShowsTheTypeWarningAndGoesAsOther)
{
    handOverRows({ { "555-0100", "Main St" } });
    // Index -1 leaves the type of phone block 1 empty before the phone detail is mapped.
    popup("PhoneDetailType", 1)->setCurrentIndex(-1);
    map("PhoneDetail", 0, 1);
    QWidget* icon = window->control("PhoneTypeErrorIcon", 1);
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(icon->toolTip(), QStringLiteral("An empty description might break the import. Please change."));
    // An empty type is stored under "Other", so the import still gets the column.
    EXPECT_EQ(mapped(16, 1, "Other"), 0);
    // Only the block with the empty type warns.
    EXPECT_TRUE(window->control("PhoneTypeErrorIcon", 0)->isHidden());

    popup("AddressDetailType", 2)->setCurrentIndex(-1);
    map("AddressCityDetail", 1, 2);
    EXPECT_FALSE(window->control("AddressTypeErrorIcon", 2)->isHidden());

    // Unmapping the phone detail hides its warning even though the type stays empty.
    popup("PhoneDetail", 1)->setCurrentIndex(0);
    EXPECT_TRUE(icon->isHidden());
}

TEST(ImportWindowLabels, TypeTextsBecomeAddressBookLabels)
{
    struct Case
    {
        const char* text;
        const char* phone;
        const char* field;
    };
    // Each case gives the type text, the expected phone label and the expected general label.
    // Matching ignores case ("wORK" → "Work") but not blanks ("home " → "Other"). The phone labels
    // also know "Work Fax", "Mobile" and "Pager", which the general labels turn into "Other";
    // empty text gives "Other" in both.
    const Case cases[] = {
        { "Home", "Home", "Home" },
        { "work fax", "Work Fax", "Other" },
        { "MOBILE", "Mobile", "Other" },
        { "Work", "Work", "Work" },
        { "Other", "Other", "Other" },
        { "", "Other", "Other" },
        { "Pager", "Pager", "Other" },
        { "home ", "Other", "Other" },
        { "wORK", "Work", "Work" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportWindow::GetPhoneLabelForPhoneStringLabel(c.text), QString::fromLatin1(c.phone));
        EXPECT_EQ(ImportWindow::GetFieldLabelForStringLabel(c.text), QString::fromLatin1(c.field));
    }
}

TEST_F(ImportWindowMappingTest, ALongValueShowsItsStartAndReachesTheEngineWhole)
{
    // A value of 4,000,005 characters.
    const QString note = QStringLiteral("Note ") + QString(4'000'000, QLatin1Char('x'));
    handOverRows({ { "Ann", note } }, { "First", "Note" });
    const QString shown = popup("NoticesDetail")->itemText(2);
    // On failure only the first 80 characters are printed, not the whole text.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[001 - Note]: Note xxx"))) << shown.left(80).toStdString();
    // The pop-up row is cut to at most 300 characters.
    EXPECT_LE(shown.size(), 300);
    // The engine's record keeps the whole value, uncut.
    EXPECT_EQ(window->engine().GetRecordUsingIndex(0)->items().at(1), note);
}
