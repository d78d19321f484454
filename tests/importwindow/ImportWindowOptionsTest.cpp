/*
 * Tests that each option control of the import window writes its setting into the engine, and that
 * the group controls enable one another and clear one another as they should. Helpers find the
 * group combo box, the new-group field, the filing check box and the two group radio buttons.
 * addGroup builds groups with members in the fixture's book, and pressOnGroups clicks the combo's
 * line edit to fill the list from that book. The group tests rest on one rule: exGroup or newGroup
 * holds a value only while filing is ticked, and only for the radio button that is chosen.
 */
#include "ImportWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

class ImportWindowOptionsTest : public ImportWindowFixture
{
protected:
    QComboBox* groups() { return window->control<QComboBox>("ExistingGroupComboBox"); }
    QLineEdit* newGroup() { return window->control<QLineEdit>("NewGroupNameField"); }
    QCheckBox* createIn() { return window->control<QCheckBox>("CheckBox2"); }
    QRadioButton* groupRadio(int i) { return window->control<QRadioButton>("GroupCreateRadio", i); }

    /// A group with the given number of members; returns its UID.
    QString addGroup(const QString& name, int members)
    {
        // The returned UID is what the combo box stores as item data for the group's row.
        const QString uid = book->addGroup(name);
        for (int i = 0; i < members; ++i) {
            Contact contact;
            contact.lastName = name + QString::number(i);
            // Each contact is added and then made a member, so the group has exactly members
            // members.
            book->addMember(uid, book->addContact(contact));
        }
        return uid;
    }

    // The tests click again after changing the book to rebuild the list.
    void pressOnGroups() { QTest::mouseClick(groups()->lineEdit(), Qt::LeftButton); }

    QStringList groupRows()
    {
        QStringList rows;
        for (int i = 0; i < groups()->count(); ++i)
            rows << groups()->itemText(i);
        return rows;
    }
};

TEST_F(ImportWindowOptionsTest, OpeningWritesEveryKey)
{
    // Opening the window writes every key with its default value: macintosh encoding, separator 1,
    // zero for the integer options, false for the scan options and empty group names.
    const QVariantHash expected {
        { "encoding", QStringLiteral("macintosh") },
        { "separator", 1 },
        { "enclosure", 0 },
        { "skipDup", 0 },
        { "trimData", 0 },
        { "headerSkip", 0 },
        { "scanFrom", false },
        { "scanTo", false },
        { "scanCC", false },
        { "scanOther", false },
        { "exGroup", QString() },
        { "newGroup", QString() },
    };
    EXPECT_EQ(window->engine().settings(), expected);
    // The engine also knows the window as its parent.
    EXPECT_EQ(window->engine().parentWindow(), window);
}

TEST_F(ImportWindowOptionsTest, EveryOptionControlWritesItsKey)
{
    // Each check box starts unticked, so one click ticks it; trimData and headerSkip are written
    // as 1, the scan keys as true.
    window->control<QComboBox>("EnclosingPopupMenu")->setCurrentIndex(2);
    window->control<QComboBox>("SeparatorPopupMenu")->setCurrentIndex(0);
    window->control<QCheckBox>("WhiteSpaceCheckBox")->click();
    window->control<QCheckBox>("SkipHeadingsCheckBox")->click();
    window->control<QCheckBox>("ScanCCCheckBox")->click();
    window->control<QCheckBox>("ScanOtherCheckBox")->click();
    EXPECT_EQ(setting("enclosure"), QVariant(2));
    EXPECT_EQ(setting("separator"), QVariant(0));
    EXPECT_EQ(setting("trimData"), QVariant(1));
    EXPECT_EQ(setting("headerSkip"), QVariant(1));
    // Controls left alone keep their defaults, such as scanFrom and the encoding.
    EXPECT_EQ(setting("scanFrom"), QVariant(false));
    EXPECT_EQ(setting("scanCC"), QVariant(true));
    EXPECT_EQ(setting("scanOther"), QVariant(true));
    EXPECT_EQ(setting("encoding"), QVariant(QStringLiteral("macintosh")));
}

TEST_F(ImportWindowOptionsTest, SkipDuplicatesFollowsTheBoxAndItsOption)
{
    auto* box = window->control<QCheckBox>("SkipDuplicatesCheckBox");
    auto* byName = window->control<QRadioButton>("SkipDuplicatesEmailMatchOption", 1);
    // skipDup is 0 while the box is unticked, 1 with the box ticked and the default match option,
    // and 2 with option 1. Unticking returns it to 0 and disables the option.
    box->click();
    EXPECT_EQ(setting("skipDup"), QVariant(1));
    EXPECT_TRUE(byName->isEnabled());
    byName->click();
    EXPECT_EQ(setting("skipDup"), QVariant(2));
    box->click();
    EXPECT_EQ(setting("skipDup"), QVariant(0));
    EXPECT_FALSE(byName->isEnabled());
}

TEST_F(ImportWindowOptionsTest, NoteBoxSetsTheEngineFlag)
{
    // CheckBox1 toggles addCfxNote on the engine with each click.
    window->control<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(window->engine().addCfxNote());
    window->control<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(window->engine().addCfxNote());
}

TEST_F(ImportWindowOptionsTest, GroupControlsFollowTheBoxAndTheRadioButtons)
{
    // Ticking the filing box enables both radio buttons. Radio 0 starts out chosen, so the combo
    // box is enabled and the name field is not.
    createIn()->click();
    EXPECT_TRUE(groupRadio(0)->isEnabled());
    EXPECT_TRUE(groupRadio(1)->isEnabled());
    EXPECT_TRUE(groups()->isEnabled());
    EXPECT_FALSE(newGroup()->isEnabled());

    // Radio 1 swaps which of the two controls is enabled.
    groupRadio(1)->click();
    EXPECT_FALSE(groups()->isEnabled());
    EXPECT_TRUE(newGroup()->isEnabled());

    // Unticking disables every group control, whichever radio was chosen.
    createIn()->click();
    EXPECT_FALSE(groupRadio(0)->isEnabled());
    EXPECT_FALSE(groups()->isEnabled());
    EXPECT_FALSE(newGroup()->isEnabled());
}

TEST_F(ImportWindowOptionsTest, ListsTheGroupsWithTheirMemberCounts)
{
    // Groups of 1, 0 and 12 members, covering the empty group.
    const QString friends = addGroup("Friends", 1);
    const QString empty = addGroup("Empty", 0);
    const QString work = addGroup("Work", 12);
    pressOnGroups();
    // One row per group, written as "name [n contacts]", with the UID as item data.
    EXPECT_EQ(groupRows().size(), 3);
    EXPECT_TRUE(groupRows().contains("Friends [1 contacts]"));
    EXPECT_TRUE(groupRows().contains("Empty [0 contacts]"));
    EXPECT_TRUE(groupRows().contains("Work [12 contacts]"));
    EXPECT_EQ(groups()->itemData(groups()->findText("Work [12 contacts]")).toString(), work);
    // The UIDs are only kept to show the groups exist; Q_UNUSED silences the warnings.
    Q_UNUSED(friends);
    Q_UNUSED(empty);
    // Filling the list chooses nothing.
    EXPECT_EQ(groups()->currentIndex(), -1);
    EXPECT_EQ(setting("exGroup").toString(), QString());
}

TEST_F(ImportWindowOptionsTest, GroupCountsCountContactsOnly)
{
    const QString inner = addGroup("Inner", 1);
    Contact contact;
    contact.lastName = QStringLiteral("Member");
    ContactGroup mixed;
    mixed.name = QStringLiteral("Mixed");
    // A nested group and a card another program keeps are members, but no contacts.
    mixed.memberUids = QStringList { book->addContact(contact), inner, QStringLiteral("foreign-1") };
    book->addGroup(mixed);
    pressOnGroups();
    // On failure all rows are printed, joined by " | ".
    EXPECT_TRUE(groupRows().contains("Mixed [1 contacts]")) << groupRows().join(" | ").toStdString();
    // Membership of Inner in Mixed leaves Inner's own count at 1.
    EXPECT_TRUE(groupRows().contains("Inner [1 contacts]"));
}

TEST_F(ImportWindowOptionsTest, GroupSettingsCountOnlyWhileFilingIsTickedAndOnlyForTheChosenButton)
{
    const QString friends = addGroup("Friends", 2);
    pressOnGroups();
    createIn()->click();
    // The group is found by its UID, not by its row text.
    groups()->setCurrentIndex(groups()->findData(friends));
    EXPECT_EQ(setting("exGroup").toString(), friends);
    EXPECT_EQ(setting("newGroup").toString(), QString());

    // The other button: the chosen group no longer counts, a typed name does.
    groupRadio(1)->click();
    EXPECT_EQ(setting("exGroup").toString(), QString());
    newGroup()->setText("Imported");
    EXPECT_EQ(setting("newGroup").toString(), QStringLiteral("Imported"));
    // Switching to radio 1 also clears the combo's selection.
    EXPECT_EQ(groups()->currentIndex(), -1);

    // Unticking the box files the contacts into no group at all.
    createIn()->click();
    EXPECT_EQ(setting("exGroup").toString(), QString());
    EXPECT_EQ(setting("newGroup").toString(), QString());
    // Ticking again restores the typed name, because the field kept its text.
    createIn()->click();
    EXPECT_EQ(setting("newGroup").toString(), QStringLiteral("Imported"));
}

TEST_F(ImportWindowOptionsTest, ChoosingAGroupAndTypingANameExcludeEachOther)
{
    const QString friends = addGroup("Friends", 2);
    pressOnGroups();
    createIn()->click();
    groupRadio(1)->click();
    newGroup()->setText("Imported");
    // Back on radio 0, choosing a group empties the name typed under radio 1.
    groupRadio(0)->click();
    groups()->setCurrentIndex(groups()->findData(friends));
    EXPECT_TRUE(newGroup()->text().isEmpty());
    EXPECT_EQ(setting("exGroup").toString(), friends);

    // Text typed over the chosen row names no group.
    QTest::keyClicks(groups()->lineEdit(), "x");
    EXPECT_EQ(groups()->currentIndex(), -1);
    // Typing appends to the chosen row's text, and the combo then has no current row.
    EXPECT_EQ(groups()->currentText(), QStringLiteral("Friends [2 contacts]x"));
    EXPECT_EQ(setting("exGroup").toString(), QString());
}

TEST_F(ImportWindowOptionsTest, RebuildingTheListKeepsTheChosenGroupWhileItExists)
{
    const QString friends = addGroup("Friends", 1);
    const QString family = addGroup("Family", 3);
    pressOnGroups();
    createIn()->click();
    groups()->setCurrentIndex(groups()->findData(family));
    ASSERT_EQ(setting("exGroup").toString(), family);

    // Rebuilding with a new group keeps Family chosen and exGroup unchanged.
    addGroup("Newer", 0);
    pressOnGroups();
    EXPECT_EQ(groups()->count(), 3);
    EXPECT_EQ(groups()->currentData().toString(), family);
    EXPECT_EQ(setting("exGroup").toString(), family);

    // Once the chosen group is gone, the rebuilt list chooses nothing and exGroup is cleared.
    book->removeGroup(family);
    pressOnGroups();
    EXPECT_EQ(groups()->count(), 2);
    EXPECT_EQ(groups()->currentIndex(), -1);
    EXPECT_EQ(setting("exGroup").toString(), QString());
    Q_UNUSED(friends);
}

TEST_F(ImportWindowOptionsTest, TheEndOfAJobClearsTheGroupChoice)
{
    const QString friends = addGroup("Friends", 1);
    pressOnGroups();
    createIn()->click();
    groups()->setCurrentIndex(groups()->findData(friends));
    ASSERT_EQ(setting("exGroup").toString(), friends);

    // Any job that ends clears the choice; an idle job is enough to show it.
    window->engine().SetJob(QuABImporter::JobIdle);
    window->engine().Run();
    // The test stops if the wait fails, since the checks after it need the job to have ended.
    ASSERT_TRUE(waitForEngine());
    EXPECT_TRUE(groups()->currentText().isEmpty());
    EXPECT_EQ(groups()->currentIndex(), -1);
    EXPECT_EQ(setting("exGroup").toString(), QString());
}
