/*
 * Checks DuplicateChecker, which holds a snapshot of existing contacts (CacheExistingABRecords)
 * plus the contacts remembered during an import. IsDuplicateRecord answers according to the mode
 * it is given: mode 1 compares e-mail addresses ignoring case, mode 2 compares the first/last name
 * key exactly, and the other modes tested never match. A checker built with a mode reports through
 * isChecking() whether that mode checks at all.
 */
#include "import/DuplicateChecker.h"

#include <gtest/gtest.h>

namespace {

// Builds a contact with only names and Home e-mails, the fields the checks read.
Contact person(const QString& first, const QString& last, const QStringList& emails = {})
{
    Contact contact;
    contact.firstName = first;
    contact.lastName = last;
    for (const QString& email : emails)
        contact.emails.append({ QStringLiteral("Home"), email });
    return contact;
}

} // namespace

TEST(DuplicateChecker, NameKeysTakeNamesExactly)
{
    // nameKey joins first and last name with "/" unchanged, so an empty side still leaves the
    // slash and a nameless contact gives "/".
    EXPECT_EQ(DuplicateChecker::nameKey(person(QStringLiteral("Ann"), QStringLiteral("Smith"))),
        QStringLiteral("Ann/Smith"));
    EXPECT_EQ(DuplicateChecker::nameKey(person(QStringLiteral("Ann"), {})), QStringLiteral("Ann/"));
    EXPECT_EQ(DuplicateChecker::nameKey(person({}, QStringLiteral("Smith"))), QStringLiteral("/Smith"));
    EXPECT_EQ(DuplicateChecker::nameKey(Contact()), QStringLiteral("/"));
}

TEST(DuplicateChecker, MatchesByModeAgainstTheSnapshot)
{
    DuplicateChecker checker;
    // The snapshot includes a nameless contact, which is why an empty incoming contact counts as a
    // name duplicate.
    checker.CacheExistingABRecords({
        person(QStringLiteral("Ann"), QStringLiteral("Smith"), { QStringLiteral("ann@example.org") }),
        person(QStringLiteral("Bob"), {},
            { QStringLiteral("b1@example.org"), QStringLiteral("Bob@Example.org") }),
        Contact(),
    });
    struct Case
    {
        const char* what;
        Contact contact;
        int mode;
        bool duplicate;
    };
    const Case cases[] = {
        { "names: same first and last", person(QStringLiteral("Ann"), QStringLiteral("Smith")), 2, true },
        { "names: first only matches first only", person(QStringLiteral("Bob"), {}), 2, true },
        { "names: Ann alone is not Ann Smith", person(QStringLiteral("Ann"), {}), 2, false },
        { "names: no names match the nameless card", Contact(), 2, true },
        { "names: case counts", person(QStringLiteral("ann"), QStringLiteral("smith")), 2, false },
        { "names: e-mail plays no part",
            person({}, QStringLiteral("X"), { QStringLiteral("ann@example.org") }), 2, false },
        { "mail: second address matches",
            person({}, {}, { QStringLiteral("new@example.org"), QStringLiteral("b1@example.org") }), 1,
            true },
        { "mail: case is ignored", person({}, {}, { QStringLiteral("ANN@example.ORG") }), 1, true },
        { "mail: a blank keeps it apart", person({}, {}, { QStringLiteral(" ann@example.org") }), 1, false },
        { "mail: no address never matches", person(QStringLiteral("Ann"), QStringLiteral("Smith")), 1,
            false },
        { "off",
            person(QStringLiteral("Ann"), QStringLiteral("Smith"), { QStringLiteral("ann@example.org") }), 0,
            false },
        { "out of range",
            person(QStringLiteral("Ann"), QStringLiteral("Smith"), { QStringLiteral("ann@example.org") }), 3,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checker.IsDuplicateRecord(&c.contact, c.mode), c.duplicate);
    }
    // A null contact is never a duplicate in either checking mode.
    EXPECT_FALSE(checker.IsDuplicateRecord(nullptr, 1));
    EXPECT_FALSE(checker.IsDuplicateRecord(nullptr, 2));
}

TEST(DuplicateChecker, RememberedContactsCountAndANewSnapshotForgetsThem)
{
    DuplicateChecker checker;
    // With an empty snapshot, only remember() can make the added contact match.
    checker.CacheExistingABRecords({});
    const Contact added
        = person(QStringLiteral("Cy"), QStringLiteral("Doe"), { QStringLiteral("cy@example.org") });
    EXPECT_FALSE(checker.IsDuplicateRecord(&added, 1));
    checker.remember(added);
    EXPECT_TRUE(checker.IsDuplicateRecord(&added, 1));
    // Remembering feeds both comparisons: the contact now matches by e-mail and by name.
    EXPECT_TRUE(checker.IsDuplicateRecord(&added, 2));
    // A new snapshot drops the remembered contacts as well.
    checker.CacheExistingABRecords({});
    EXPECT_FALSE(checker.IsDuplicateRecord(&added, 1));
}

TEST(DuplicateChecker, ACheckerForOneSettingFindsWhatThatSettingMatches)
{
    const Contact existing
        = person(QStringLiteral("Ann"), QStringLiteral("Smith"), { QStringLiteral("ann@example.org") });
    const Contact added
        = person(QStringLiteral("Cy"), QStringLiteral("Doe"), { QStringLiteral("Cy@example.org") });
    for (int mode : { 1, 2 }) {
        SCOPED_TRACE(mode);
        DuplicateChecker checker(mode);
        EXPECT_TRUE(checker.isChecking());
        checker.CacheExistingABRecords({ existing });
        checker.remember(added);
        EXPECT_TRUE(checker.IsDuplicateRecord(&existing, mode));
        EXPECT_TRUE(checker.IsDuplicateRecord(&added, mode));
        // Passing mode 0 turns matching off for that call, even on a checking checker.
        EXPECT_FALSE(checker.IsDuplicateRecord(&added, 0));
    }
    // 0, 3 and -1 are all outside the checking modes: the checker reports that it is not checking
    // and matches nothing.
    for (int mode : { 0, 3, -1 }) {
        SCOPED_TRACE(mode);
        DuplicateChecker checker(mode);
        EXPECT_FALSE(checker.isChecking());
        checker.CacheExistingABRecords({ existing });
        EXPECT_FALSE(checker.IsDuplicateRecord(&existing, mode));
    }
}
