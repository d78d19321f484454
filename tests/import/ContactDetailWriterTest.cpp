/*
 * Checks how ContactDetailWriter::InsertABContactDetail turns one cell of a record into part of a
 * Contact, driven by a key of the form code/slot/label. Plain codes set a single field, and
 * labelled codes append a label:value entry to a list. Address codes only fill the shared
 * GatheredAddress, which is filed into contact.addresses when the end-of-record key is passed.
 * Each test builds a record set with makeRecordSet, calls the writer once per cell, then reads
 * back the contact and the gathered address.
 */
#include "import/ContactDetailWriter.h"

#include "ImportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fixture state carries over between the cases of one test, so each loop resets contact or
// gathered itself before writing.
class ContactDetailWriterTest : public ::testing::Test
{
protected:
    // One record; column 0 holds the value under test.
    void write(const QString& value, const QString& key)
    {
        // Replacing records on every call means the writer only ever sees the new single cell at
        // row 0, column 0.
        records = makeRecordSet({ { value } });
        ContactDetailWriter::InsertABContactDetail(&contact, *records, 0, 0, key, gathered);
    }

    RecordSetPtr records;
    Contact contact;
    GatheredAddress gathered;
};

} // namespace

TEST_F(ContactDetailWriterTest, EachFieldCodeWritesItsField)
{
    // Each case pairs a key with a reader for the field it must fill; the key's third section is
    // the label, and "-" marks an unlabelled field.
    struct Case
    {
        const char* key;
        std::function<QString(const Contact&)> read;
    };
    const QString v = QStringLiteral("value");
    const Case cases[] = {
        { "5/0/-", [](const Contact& c) { return c.companyName; } },
        { "8/0/-", [](const Contact& c) { return c.firstName; } },
        { "9/0/-", [](const Contact& c) { return c.homePage; } },
        { "11/0/-", [](const Contact& c) { return c.lastName; } },
        { "2/0/-", [](const Contact& c) { return c.birthday; } },
        { "12/0/-", [](const Contact& c) { return c.maidenName; } },
        { "13/0/-", [](const Contact& c) { return c.middleName; } },
        { "14/0/-", [](const Contact& c) { return c.nickname; } },
        { "15/0/-", [](const Contact& c) { return c.note; } },
        { "19/0/-", [](const Contact& c) { return c.title; } },
        { "21/0/-", [](const Contact& c) { return c.department; } },
        { "22/0/-", [](const Contact& c) { return c.jobTitle; } },
        { "1/0/Work", [](const Contact& c) { return c.aim.value(0).label + u':' + c.aim.value(0).value; } },
        { "3/1/Home",
            [](const Contact& c) { return c.jabber.value(0).label + u':' + c.jabber.value(0).value; } },
        { "7/0/Other",
            [](const Contact& c) { return c.emails.value(0).label + u':' + c.emails.value(0).value; } },
        { "10/0/Home", [](const Contact& c) { return c.icq.value(0).label + u':' + c.icq.value(0).value; } },
        { "16/3/Work Fax",
            [](const Contact& c) { return c.phones.value(0).label + u':' + c.phones.value(0).value; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        contact = Contact();
        write(v, QLatin1String(c.key));
        // section(u'/', 2) takes the label: for "16/3/Work Fax" it gives "Work Fax", so "Work
        // Fax:value" is expected; for "8/0/-" it gives "-", so the bare value is expected.
        const QString label = QString::fromLatin1(c.key).section(u'/', 2);
        const QString expected = label == u"-" ? v : label + u':' + v;
        EXPECT_EQ(c.read(contact), expected);
        // None of these codes is an address part, so the gathered address must stay unset.
        EXPECT_FALSE(gathered.address);
    }
}

TEST_F(ContactDetailWriterTest, AddressPartsGatherIntoOneAddress)
{
    // Street, city, state, zip and country codes each fill one PostalAddress member, checked
    // through a pointer to that member.
    const std::pair<const char*, QString PostalAddress::*> parts[] = {
        { "18/0/Home", &PostalAddress::street },
        { "4/0/Home", &PostalAddress::city },
        { "17/0/Home", &PostalAddress::state },
        { "20/0/Home", &PostalAddress::zip },
        { "6/0/Home", &PostalAddress::country },
    };
    for (const auto& [key, part] : parts) {
        SCOPED_TRACE(key);
        // Resetting gathered for each case shows that each part on its own starts an address.
        gathered = {};
        write(QStringLiteral("v"), QLatin1String(key));
        ASSERT_TRUE(gathered.address);
        EXPECT_EQ((*gathered.address).*part, QStringLiteral("v"));
        // Parts are only gathered here; nothing reaches contact.addresses before the end-of-record
        // key.
        EXPECT_TRUE(contact.addresses.isEmpty());
    }
}

TEST_F(ContactDetailWriterTest, EmptyOrSingleBlankValuesAreSkippedTwoBlanksAreKept)
{
    // An empty value, and a single blank for either a plain field or an address part, must be
    // skipped.
    write(QString(), QStringLiteral("8/0/-"));
    write(QStringLiteral(" "), QStringLiteral("8/0/-"));
    write(QStringLiteral(" "), QStringLiteral("18/0/Home"));
    EXPECT_TRUE(contact.firstName.isEmpty());
    EXPECT_FALSE(gathered.address);
    // Two blanks are kept as they are, so the skip rule is not a general whitespace trim.
    write(QStringLiteral("  "), QStringLiteral("8/0/-"));
    EXPECT_EQ(contact.firstName, QStringLiteral("  "));
}

TEST_F(ContactDetailWriterTest, ColumnsBeyondTheRecordAndBadIndexesWriteNothing)
{
    // Row 1 has only column 0, so column 1 of it lies beyond the record; rows 2 and -1 lie outside
    // the set.
    records = makeRecordSet({ { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("c") } });
    ContactDetailWriter::InsertABContactDetail(&contact, *records, 1, 1, QStringLiteral("8/0/-"), gathered);
    ContactDetailWriter::InsertABContactDetail(&contact, *records, 2, 0, QStringLiteral("8/0/-"), gathered);
    ContactDetailWriter::InsertABContactDetail(&contact, *records, -1, 0, QStringLiteral("8/0/-"), gathered);
    EXPECT_TRUE(contact.firstName.isEmpty());
    // The same key with a valid row and column does write, which shows the calls above wrote
    // nothing only because of their indexes.
    ContactDetailWriter::InsertABContactDetail(&contact, *records, 0, 1, QStringLiteral("8/0/-"), gathered);
    EXPECT_EQ(contact.firstName, QStringLiteral("b"));
    // A null contact must be tolerated: the call returns without writing anything.
    ContactDetailWriter::InsertABContactDetail(nullptr, *records, 0, 1, QStringLiteral("8/0/-"), gathered);
}

TEST_F(ContactDetailWriterTest, UnknownCodesWriteNothing)
{
    // Codes just below and just above the known range, and a key that is no code at all, must
    // leave the contact equal to a default Contact.
    for (const char* key : { "0/0/-", "23/0/-", "garbage" }) {
        SCOPED_TRACE(key);
        write(QStringLiteral("v"), QLatin1String(key));
        EXPECT_EQ(contact, Contact());
        EXPECT_FALSE(gathered.address);
    }
}

TEST_F(ContactDetailWriterTest, LabelledValuesFollowCallOrderAndSameLabelsStack)
{
    // Entries are appended in call order rather than slot order: slot 1, written first, comes
    // first, and both Mobile entries are kept.
    records = makeRecordSet({ { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") } });
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, 0, 2, QStringLiteral("16/1/Mobile"), gathered);
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, 0, 0, QStringLiteral("16/0/Mobile"), gathered);
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, 0, 1, QStringLiteral("16/2/Work"), gathered);
    const QList<LabeledValue> expected {
        { QStringLiteral("Mobile"), QStringLiteral("3") },
        { QStringLiteral("Mobile"), QStringLiteral("1") },
        { QStringLiteral("Work"), QStringLiteral("2") },
    };
    EXPECT_EQ(contact.phones, expected);
}

TEST_F(ContactDetailWriterTest, FiledAddressTakesTheTypeOfTheFirstBlockThatGaveAPart)
{
    // Each case writes a street key and a city key in the given order, then ends the record. In
    // cases 2 and 3 the expected label follows the key with the lower slot, not the earlier call;
    // keys labelled "-" give "Other".
    struct Case
    {
        QStringList keys; // street, city in that order, each with the record's value
        QString street;
        QString label;
    };
    const Case cases[] = {
        { { QStringLiteral("18/0/Work"), QStringLiteral("4/0/Work") }, QStringLiteral("Main St"),
            QStringLiteral("Work") },
        // The later street wins; the type is that of block 0, whichever came first.
        { { QStringLiteral("4/2/Home"), QStringLiteral("18/0/Work") }, QStringLiteral("Main St"),
            QStringLiteral("Work") },
        { { QStringLiteral("18/1/Home"), QStringLiteral("4/3/Work") }, QStringLiteral("Main St"),
            QStringLiteral("Home") },
        { { QStringLiteral("18/0/-"), QStringLiteral("4/0/-") }, QStringLiteral("Main St"),
            QStringLiteral("Other") },
        { { QStringLiteral("18/0/Other"), QStringLiteral("4/0/Other") }, QStringLiteral("Main St"),
            QStringLiteral("Other") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        // Each case starts from one old Home address, so the check can show where the filed
        // address goes and that the old one stays.
        contact = Contact();
        PostalAddress old;
        old.label = QStringLiteral("Home");
        old.street = QStringLiteral("Old St");
        contact.addresses.append(old);
        gathered = {};
        records = makeRecordSet({ { QStringLiteral("Main St"), QStringLiteral("Springfield") } });
        // The column follows the code: street keys (18) read "Main St" at column 0, and city keys
        // read "Springfield" at column 1.
        ContactDetailWriter::InsertABContactDetail(
            &contact, *records, 0, c.keys.at(0).startsWith(u"18") ? 0 : 1, c.keys.at(0), gathered);
        ContactDetailWriter::InsertABContactDetail(
            &contact, *records, 0, c.keys.at(1).startsWith(u"18") ? 0 : 1, c.keys.at(1), gathered);
        // endOfRecordKey() files the gathered address; the -1 indexes, which block an ordinary
        // key, do not stop it.
        ContactDetailWriter::InsertABContactDetail(
            &contact, *records, -1, -1, ContactDetailWriter::endOfRecordKey(), gathered);
        // Two addresses means the gathered one was added and the old one kept: the new one first,
        // the old one after it.
        ASSERT_EQ(contact.addresses.size(), 2);
        EXPECT_EQ(contact.addresses.at(0).street, c.street);
        EXPECT_EQ(contact.addresses.at(0).city, QStringLiteral("Springfield"));
        EXPECT_EQ(contact.addresses.at(0).label, c.label);
        EXPECT_EQ(contact.addresses.at(1).street, QStringLiteral("Old St"));
    }
}

TEST_F(ContactDetailWriterTest, TwoStreetsFillOneAddressAndTheLaterWins)
{
    records = makeRecordSet({ { QStringLiteral("First St"), QStringLiteral("Second St") } });
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, 0, 0, QStringLiteral("18/0/Home"), gathered);
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, 0, 1, QStringLiteral("18/1/Work"), gathered);
    ContactDetailWriter::InsertABContactDetail(
        &contact, *records, -1, -1, ContactDetailWriter::endOfRecordKey(), gathered);
    // Both streets land in one address: the second write replaces the street, while the label
    // stays Home, from slot 0.
    ASSERT_EQ(contact.addresses.size(), 1);
    EXPECT_EQ(contact.addresses.at(0).street, QStringLiteral("Second St"));
    EXPECT_EQ(contact.addresses.at(0).label, QStringLiteral("Home"));
}
