/*
 * Checks CardMapper's conversion between vCard text and Contact or ContactGroup records. Bytes are
 * parsed by VCardReader, mapped by fromVCard into a Card variant, and written back by toVCard, and
 * most tests compare a round trip against the record they started from. The helpers below pick the
 * expected variant alternative and record a test failure instead of throwing when the reader or
 * the variant disagrees. The cases cover labels turned into TYPE parameters, cards from other
 * writers and from versions 2.1 and 4.0, group member conventions, and lines the model does not
 * hold, which travel in extraLines and must be written back word for word.
 */
#include "addressbook/CardMapper.h"
#include "addressbook/VCardReader.h"

#include "ContactFixtures.h"
#include "TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A failed read still yields a card. The EXPECT records the reader's error, and an empty VCard is
// mapped instead so the test goes on. The second argument becomes the UID of a card that has none,
// as ReadsVersion21AndVersion4Cards shows.
CardMapper::Card readCard(const QByteArray& bytes)
{
    QString error;
    const std::optional<VCard> card = VCardReader::read(bytes, &error);
    EXPECT_TRUE(card.has_value()) << error.toStdString();
    return CardMapper::fromVCard(card.value_or(VCard()), QStringLiteral("from-file-name"));
}

// When the card mapped to a group, this returns a default Contact, so the comparisons that follow
// fail instead of std::get throwing bad_variant_access.
Contact readContact(const QByteArray& bytes)
{
    const CardMapper::Card card = readCard(bytes);
    EXPECT_TRUE(std::holds_alternative<Contact>(card));
    return std::holds_alternative<Contact>(card) ? std::get<Contact>(card) : Contact();
}

// When the card mapped to a contact, this returns a default ContactGroup, so the comparisons that
// follow fail instead of std::get throwing.
ContactGroup readGroup(const QByteArray& bytes)
{
    const CardMapper::Card card = readCard(bytes);
    EXPECT_TRUE(std::holds_alternative<ContactGroup>(card));
    return std::holds_alternative<ContactGroup>(card) ? std::get<ContactGroup>(card) : ContactGroup();
}

// The folder comes from the compile-time CONTAFLUX_ADDRESSBOOK_TEST_DATA. If the file cannot be
// opened, readAll gives empty bytes, and the failure message names the file.
QByteArray dataFile(const char* name)
{
    QFile file(QStringLiteral(CONTAFLUX_ADDRESSBOOK_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

// The lists are compared one by one before the whole contact, so a mismatch shows which list went
// wrong. The final equality covers every other field.
TEST(CardMapper, AWrittenContactReadsBackWithEveryFieldLabelAndOrder)
{
    const Contact original = fullContact();
    const Contact back = readContact(CardMapper::toVCard(original));
    EXPECT_EQ(back.phones, original.phones);
    EXPECT_EQ(back.emails, original.emails);
    EXPECT_EQ(back.addresses, original.addresses);
    EXPECT_EQ(back.extraLines, original.extraLines);
    EXPECT_EQ(back, original);
}

// The output must match full-contact.vcf byte for byte. Any change in how toVCard orders, escapes
// or folds lines fails this test, even when the card still reads back equal.
TEST(CardMapper, WritesTheGoldenCard)
{
    EXPECT_TRUE(sameBytes(CardMapper::toVCard(fullContact()), dataFile("full-contact.vcf")));
}

// Each case puts one labelled value into one list of a contact with uid "u", writes it, and looks
// for the exact line. A label the mapper knows becomes TYPE parameters. Any other label, such as
// lowercase "mobile" or "Home Fax" on an email, goes into an item group with an X-ABLabel line.
// Reading back must give the same contact either way.
TEST(CardMapper, LabelsOfTheAddressBookBecomeTypes)
{
    struct Case
    {
        // A pointer to a member, which picks the labelled list that this case fills.
        QList<LabeledValue> Contact::*list;
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        { &Contact::phones, "Home", "TEL;TYPE=HOME:1" },
        { &Contact::phones, "Work", "TEL;TYPE=WORK:1" },
        { &Contact::phones, "Home Fax", "TEL;TYPE=HOME,FAX:1" },
        { &Contact::phones, "Work Fax", "TEL;TYPE=WORK,FAX:1" },
        { &Contact::phones, "Mobile", "TEL;TYPE=CELL:1" },
        { &Contact::phones, "Main", "TEL;TYPE=MAIN:1" },
        { &Contact::phones, "Pager", "TEL;TYPE=PAGER:1" },
        { &Contact::phones, "Other", "TEL;TYPE=OTHER:1" },
        { &Contact::phones, "mobile", "item1.TEL:1\r\nitem1.X-ABLabel:mobile" },
        { &Contact::emails, "Home", "EMAIL;TYPE=INTERNET,HOME:1" },
        { &Contact::emails, "Work", "EMAIL;TYPE=INTERNET,WORK:1" },
        { &Contact::emails, "Other", "EMAIL;TYPE=INTERNET,OTHER:1" },
        { &Contact::emails, "Home Fax", "item1.EMAIL;TYPE=INTERNET:1\r\nitem1.X-ABLabel:Home Fax" },
        { &Contact::aim, "Work", "X-AIM;TYPE=WORK:1" },
        { &Contact::jabber, "Home", "X-JABBER;TYPE=HOME:1" },
        { &Contact::icq, "Other", "X-ICQ;TYPE=OTHER:1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Contact contact;
        contact.uid = QStringLiteral("u");
        (contact.*c.list).append({ QString::fromUtf8(c.label), QStringLiteral("1") });
        const QByteArray bytes = CardMapper::toVCard(contact);
        // The CRLF on both sides anchors a whole line, so a prefix or a tail of a longer line does
        // not count as a match.
        EXPECT_TRUE(bytes.contains(QByteArray("\r\n") + c.line + "\r\n")) << bytes.constData();
        EXPECT_EQ(readContact(bytes), contact);
    }
}

// Covers type spellings that other writers use: repeated type parameters, lowercase, VOICE and
// pref next to a real type, no type at all, and labels wrapped as _$!<…>!$_. As traced in the
// expected list, CELL gives Mobile, a lone fax gives Work Fax, a bare TEL gives Other, and item
// groups take their X-ABLabel. The phones keep their card order.
TEST(CardMapper, ReadsLabelsOfOtherWriters)
{
    const Contact contact = readContact("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n"
                                        "TEL;type=CELL;type=VOICE;type=pref:1\r\n"
                                        "TEL;TYPE=fax:2\r\n"
                                        "TEL;TYPE=HOME,VOICE:3\r\n"
                                        "TEL:4\r\n"
                                        "item1.TEL:5\r\n"
                                        "item1.X-ABLabel:_$!<HomeFAX>!$_\r\n"
                                        "item2.TEL;type=pref:6\r\n"
                                        "item2.X-ABLabel:_$!<Mobile>!$_\r\n"
                                        "EMAIL;TYPE=INTERNET;TYPE=WORK;TYPE=pref:w@example.com\r\n"
                                        "item3.ADR;type=HOME:;;1 Main St;Town;ST;12345;USA\r\n"
                                        "item3.X-ABADR:us\r\n"
                                        "END:VCARD\r\n");
    const QList<LabeledValue> phones {
        { QStringLiteral("Mobile"), QStringLiteral("1") },
        { QStringLiteral("Work Fax"), QStringLiteral("2") },
        { QStringLiteral("Home"), QStringLiteral("3") },
        { QStringLiteral("Other"), QStringLiteral("4") },
        { QStringLiteral("Home Fax"), QStringLiteral("5") },
        { QStringLiteral("Mobile"), QStringLiteral("6") },
    };
    EXPECT_EQ(contact.phones, phones);
    EXPECT_EQ(contact.emails,
        (QList<LabeledValue> { { QStringLiteral("Work"), QStringLiteral("w@example.com") } }));
    // X-ABADR in the address's item group becomes countryCode. Because every line of this card
    // maps to a field, extraLines must stay empty.
    ASSERT_EQ(contact.addresses.size(), 1);
    EXPECT_EQ(contact.addresses[0].label, QStringLiteral("Home"));
    EXPECT_EQ(contact.addresses[0].street, QStringLiteral("1 Main St"));
    EXPECT_EQ(contact.addresses[0].countryCode, QStringLiteral("us"));
    EXPECT_TRUE(contact.extraLines.isEmpty()) << contact.extraLines.join(u'|').toStdString();
}

// This card uses version 2.1 forms: bare type parameters (WORK;FAX), a Latin-1 CHARSET with raw
// high bytes, and a quoted-printable note that ends in "=" and continues on a folded line. The
// expected note shows =0D=0A read as one newline.
TEST(CardMapper, ReadsVersion21AndVersion4Cards)
{
    const Contact old = readContact("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                    "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrgen\r\n"
                                    "TEL;WORK;FAX:1\r\n"
                                    "NOTE;ENCODING=QUOTED-PRINTABLE:one=0D=0Atwo=\r\n"
                                    " three\r\n"
                                    "EMAIL;INTERNET;HOME:a@example.org\r\n"
                                    "END:VCARD\r\n");
    EXPECT_EQ(old.lastName, QStringLiteral("Müller"));
    EXPECT_EQ(old.firstName, QStringLiteral("Jürgen"));
    EXPECT_EQ(old.phones, (QList<LabeledValue> { { QStringLiteral("Work Fax"), QStringLiteral("1") } }));
    EXPECT_EQ(old.note, QStringLiteral("one\ntwo three"));
    EXPECT_EQ(
        old.emails, (QList<LabeledValue> { { QStringLiteral("Home"), QStringLiteral("a@example.org") } }));
    EXPECT_EQ(old.uid, QStringLiteral("from-file-name")) << "a card without UID is named by its file";

    // In version 4.0 the contact's UID is kept whole, urn:uuid prefix and all. A TEL with
    // VALUE=uri loses its "tel:" scheme, and the quoted list "cell,text" maps to Mobile.
    // KIND:individual has no field, so it is kept as an extra line.
    const Contact modern = readContact("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:abc\r\nKIND:individual\r\n"
                                       "FN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                                       "TEL;VALUE=uri;TYPE=\"cell,text\":tel:+1-555-0100\r\n"
                                       "END:VCARD\r\n");
    EXPECT_EQ(modern.uid, QStringLiteral("urn:uuid:abc"));
    EXPECT_EQ(
        modern.phones, (QList<LabeledValue> { { QStringLiteral("Mobile"), QStringLiteral("+1-555-0100") } }));
    EXPECT_EQ(modern.extraLines, QStringList { QStringLiteral("KIND:individual") });
}

// An FN line is kept only when it differs from the name that formattedName builds. "Ann Lee\, PhD"
// differs from "Ann Lee", so it is kept escaped as written. The single FN in the output shows that
// the kept line takes the place of the built one. The plain card's FN matches the built name and
// is dropped.
TEST(CardMapper, KeepsAFullNameThatSaysMoreThanTheNames)
{
    const QByteArray bytes
        = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\\, PhD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";
    const Contact contact = readContact(bytes);
    EXPECT_EQ(contact.extraLines, QStringList { QStringLiteral("FN:Ann Lee\\, PhD") });
    const QByteArray written = CardMapper::toVCard(contact);
    EXPECT_EQ(written.count("\r\nFN:"), 1) << written.constData();
    EXPECT_EQ(readContact(written), contact);

    const Contact plain
        = readContact("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n");
    EXPECT_TRUE(plain.extraLines.isEmpty());
}

// The company name serves when first and last name are empty. Once the names are set they win,
// joined by one space.
TEST(CardMapper, FullNameComesFromTheNamesOrTheCompany)
{
    Contact contact;
    contact.companyName = QStringLiteral("Acme");
    EXPECT_EQ(CardMapper::formattedName(contact), QStringLiteral("Acme"));
    contact.firstName = QStringLiteral("Ann");
    contact.lastName = QStringLiteral("Lee");
    EXPECT_EQ(CardMapper::formattedName(contact), QStringLiteral("Ann Lee"));
}

// Members are written as urn:uuid: URIs in the group's own order (C, A, B), not sorted. Commas and
// semicolons in the name are escaped in FN. Version 4 KIND:group and MEMBER lines also read. A
// member that is not a urn:uuid URI gives no UID and stays in extraLines, while the other members
// keep their order.
TEST(CardMapper, GroupsUseTheAddressBookServerConventionAndReadVersion4)
{
    ContactGroup group;
    group.uid = QStringLiteral("G1");
    group.name = QStringLiteral("Friends, old; and new");
    group.memberUids = { QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B") };
    group.extraLines = { QStringLiteral("X-KEEP:me") };
    const QByteArray bytes = CardMapper::toVCard(group);
    EXPECT_TRUE(bytes.contains("\r\nX-ADDRESSBOOKSERVER-KIND:group\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:C\r\n"
                               "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:A\r\n"
                               "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:B\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nFN:Friends\\, old\\; and new\r\n"));
    EXPECT_EQ(readGroup(bytes), group);

    const ContactGroup modern = readGroup("BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Team\r\nUID:T\r\n"
                                          "MEMBER:urn:uuid:x\r\nMEMBER:mailto:someone@example.org\r\n"
                                          "MEMBER:urn:uuid:y\r\nEND:VCARD\r\n");
    EXPECT_EQ(modern.name, QStringLiteral("Team"));
    EXPECT_EQ(modern.memberUids, (QStringList { QStringLiteral("x"), QStringLiteral("y") }));
    EXPECT_EQ(modern.extraLines, QStringList { QStringLiteral("MEMBER:mailto:someone@example.org") });
}

// Only the first NOTE fills note, and the second is kept. item1 holds a modelled TEL, so it
// becomes a phone labelled Boat. item2's property has no field, so the line and its label are kept
// together, along with the PHOTO line and an unknown property whose quoted parameter contains a
// colon.
TEST(CardMapper, UnmodelledLinesAreWrittenBackWordForWord)
{
    const QByteArray bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
                             "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD\r\n"
                             "item1.TEL:1\r\nitem1.X-ABLabel:Boat\r\n"
                             "item2.X-ABRELATEDNAMES:Bob\r\nitem2.X-ABLabel:_$!<Friend>!$_\r\n"
                             "X-UNKNOWN;A=\"x:y\";B=c:v\\,w\r\n"
                             "NOTE:first\r\nNOTE:second\r\nEND:VCARD\r\n";
    const Contact contact = readContact(bytes);
    EXPECT_EQ(contact.phones, (QList<LabeledValue> { { QStringLiteral("Boat"), QStringLiteral("1") } }));
    EXPECT_EQ(contact.note, QStringLiteral("first"));
    const QStringList kept { QStringLiteral("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD"),
        QStringLiteral("item2.X-ABRELATEDNAMES:Bob"), QStringLiteral("item2.X-ABLabel:_$!<Friend>!$_"),
        QStringLiteral("X-UNKNOWN;A=\"x:y\";B=c:v\\,w"), QStringLiteral("NOTE:second") };
    EXPECT_EQ(contact.extraLines, kept);

    const QByteArray written = CardMapper::toVCard(contact);
    for (const QString& line : kept)
        EXPECT_TRUE(written.contains("\r\n" + line.toUtf8() + "\r\n")) << line.toStdString();
    // The kept lines already use item2. The writer's own item group for the Boat phone must take
    // another number, or the kept label would attach to the phone.
    EXPECT_FALSE(written.contains("item2.TEL")) << "our own item groups avoid the kept ones";
    EXPECT_EQ(readContact(written), contact);
}

// Whatever the reader accepts must read back equal after being written. The whole variants are
// compared, so a contact that comes back as a group also fails. The cases are unusual inputs: a
// byte-order mark before a second BEGIN, a NUL, a vertical tab, a URN inside a URN, blank-led
// lines, and a fold right after "=".
TEST(CardMapper, WhatTheReaderAcceptsReadsTheSameOnceWrittenBack)
{
    struct Case
    {
        const char* what;
        QByteArray card;
    };
    const QList<Case> cases {
        { "a line that starts with a byte-order mark",
            "BEGIN:VCARD\r\nUID:a\r\n\xEF\xBB\xBF"
            "BEGIN:VCARD\r\nEND:VCARD\r\n" },
        { "a quoted-printable NUL",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;QUOTED-PRINTABLE:a=00b\r\nEND:VCARD\r\n" },
        { "four organisational units",
            "BEGIN:VCARD\r\nORG:Acme;R&D;Tools Team;Night Shift\r\nEND:VCARD\r\n" },
        { "a vertical tab before a kept group",
            "BEGIN:VCARD\r\nitem2.ADR:;;x\r\nitem2.X-ABLabel:Boat\r\n\x0Bitem1.X-ABADR:de\r\nEND:VCARD\r\n" },
        { "a group member whose UID is a URN",
            "BEGIN:VCARD\r\nKIND:group\r\nMEMBER:urn:uuid:urn:\r\nEND:VCARD\r\n" },
        { "a kept line that begins with blanks", "BEGIN:VCARD\r\n\r\n  X:\r\nEND:VCARD\r\n" },
        { "a group with an empty name and two N lines",
            "BEGIN:VCARD\r\nKIND:group\r\nFN:\r\nN:a\r\nN:b\r\nEND:VCARD\r\n" },
        { "a kept line that looks quoted-printable and is folded after \"=\"",
            "BEGIN:VCARD\r\nX-A;X-QUOTED-PRINTABLE=1:" + QByteArray(49, 'a') + "=b\r\nEND:VCARD\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CardMapper::Card first = readCard(c.card);
        // std::visit calls the toVCard overload that matches whichever alternative was read.
        const QByteArray written
            = std::visit([](const auto& card) { return CardMapper::toVCard(card); }, first);
        EXPECT_EQ(readCard(written), first) << written.toStdString();
    }
}

// Only the first two ORG components have fields, yet the output must still carry the whole ORG
// line with every unit.
TEST(CardMapper, OrganisationUnitsAfterTheDepartmentAreKept)
{
    const Contact contact
        = readContact("BEGIN:VCARD\r\nORG:Acme;R&D;Tools Team;Night Shift\r\nEND:VCARD\r\n");
    EXPECT_EQ(contact.companyName, QStringLiteral("Acme"));
    EXPECT_EQ(contact.department, QStringLiteral("R&D"));
    EXPECT_TRUE(CardMapper::toVCard(contact).contains("\r\nORG:Acme;R&D;Tools Team;Night Shift\r\n"));
}

// With several FN lines, the first one stays first in the output and both are written. This holds
// whether the first matches the name built from N ("A" does) or not ("C").
TEST(CardMapper, TheFirstOfSeveralFullNamesStaysTheDisplayName)
{
    for (const QByteArray& card : { QByteArray("BEGIN:VCARD\r\nN:;A\r\nFN:A\r\nFN:B\r\nEND:VCARD\r\n"),
             QByteArray("BEGIN:VCARD\r\nN:;A\r\nFN:C\r\nFN:B\r\nEND:VCARD\r\n") }) {
        SCOPED_TRACE(card.toStdString());
        // This takes four bytes: three for "FN:" plus one letter, so "FN:A" or "FN:C". Below, the
        // +2 skips the CRLF so that the same four bytes of the output are compared.
        const QByteArray firstFullName = card.mid(card.indexOf("FN:"), 3 + 1);
        const QByteArray written = CardMapper::toVCard(readContact(card));
        EXPECT_EQ(written.mid(written.indexOf("\r\nFN:") + 2, 4), firstFullName) << written.toStdString();
        EXPECT_EQ(written.count("\r\nFN:"), 2) << written.toStdString();
    }
    // One that belongs to an item group is no display name.
    const QByteArray grouped
        = CardMapper::toVCard(readContact("BEGIN:VCARD\r\nN:;A\r\nitem1.FN:B\r\nEND:VCARD\r\n"));
    // The grouped FN is kept with its group and is not taken as the display name, so a plain FN:A
    // is built from the names.
    EXPECT_TRUE(grouped.contains("\r\nFN:A\r\n")) << grouped.toStdString();
    EXPECT_TRUE(grouped.contains("\r\nitem1.FN:B\r\n")) << grouped.toStdString();
}
