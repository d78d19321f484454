/*
 * Checks that cards the address book saves can be read by programs outside it. SetUp saves three
 * contacts and one group whose members are all three. Each test then runs an outside program
 * through run on that folder and compares what the program reports with the contacts kept in
 * m_contacts. The vobject test parses every file, expects exactly one card per file, and matches
 * the cards by uid. The khard test writes a throwaway configuration that points at the folder and
 * checks the addresses and names it lists.
 */
#include "addressbook/AddressBook.h"
#include "addressbook/CardMapper.h"

#include "ContactFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Debian's own interpreter, where python3-vobject is installed.
const QString Python = QStringLiteral("/usr/bin/python3");

// Parses every card of the folder with vobject and prints, per file, what it read.
const char* const VobjectScript = R"(
import json, os, sys, vobject
folder = sys.argv[1]
out = {}
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), encoding='utf-8', newline='') as f:
        cards = list(vobject.readComponents(f.read(), validate=True))
    if len(cards) != 1:
        raise SystemExit('%s holds %d cards' % (name, len(cards)))
    card = cards[0]
    out[name] = {
        'uid': card.uid.value,
        'fn': card.fn.value,
        'emails': [e.value for e in card.contents.get('email', [])],
        'phones': [t.value for t in card.contents.get('tel', [])],
        'note': card.note.value if 'note' in card.contents else '',
        'members': [m.value for m in card.contents.get('x-addressbookserver-member', [])],
    }
print(json.dumps(out))
)";

class OutsideReadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the interpreter the whole fixture is skipped, so neither test runs and the
        // folder is never written.
        if (!QFile::exists(Python))
            GTEST_SKIP() << "no " << Python.toStdString();
        m_folder = m_dir.path() + QStringLiteral("/book");
        AddressBook book(m_folder);
        m_contacts.append(fullContact());
        Contact plain;
        plain.firstName = QStringLiteral("Ann");
        plain.lastName = QStringLiteral("Lee");
        plain.emails = { { QStringLiteral("Work"), QStringLiteral("ann@example.com") } };
        // This note begins with a line break, so the leading newline must survive writing and
        // parsing unchanged.
        plain.note = QStringLiteral("\n___\n2007-03-05 14:07:09: Added by Contaflux.");
        m_contacts.append(plain);
        Contact company;
        company.companyName = QStringLiteral("Example, Ltd.");
        company.emails = { { QStringLiteral("Other"), QStringLiteral("info@example.org") } };
        company.phones = { { QStringLiteral("Main"), QStringLiteral("+44 20 7946 0000") } };
        m_contacts.append(company);
        for (Contact& contact : m_contacts)
            contact.uid = book.addContact(contact);
        // The semicolon and ampersand in the group name must come back unchanged as the group
        // card's formatted name.
        m_groupUid = book.addGroup(QStringLiteral("Friends; old & new"));
        for (const Contact& contact : std::as_const(m_contacts))
            book.addMember(m_groupUid, contact.uid);
        ASSERT_TRUE(book.save()) << book.errorString().toStdString();
    }

    // The timeout and the exit code are checked with EXPECT, not ASSERT. A failed run is still
    // reported with its error output, and the caller gets whatever was printed, which then fails
    // the caller's own checks.
    QByteArray run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QList<Contact> m_contacts;
    QString m_groupUid;
};

} // namespace

TEST_F(OutsideReadersTest, VobjectReadsEveryCardWeWrite)
{
    const QByteArray output
        = run(Python, { QStringLiteral("-c"), QString::fromUtf8(VobjectScript), m_folder });
    const QJsonObject files = QJsonDocument::fromJson(output).object();
    // Expects one file per contact plus one for the group: with three contacts, four files.
    ASSERT_EQ(files.size(), m_contacts.size() + 1) << output.toStdString();

    QMap<QString, QJsonObject> byUid;
    // The script keys its output by file name. Re-keying by uid ties each parsed card to its
    // contact, however the files are named.
    for (const QJsonValue& file : files)
        byUid.insert(file[QStringLiteral("uid")].toString(), file.toObject());
    for (const Contact& contact : std::as_const(m_contacts)) {
        SCOPED_TRACE(contact.uid.toStdString());
        // A uid with no card yields an empty object, so the checks below fail instead of the test
        // crashing.
        const QJsonObject card = byUid.value(contact.uid);
        EXPECT_EQ(card[QStringLiteral("fn")].toString(), CardMapper::formattedName(contact));
        EXPECT_EQ(card[QStringLiteral("note")].toString(), contact.note);
        QStringList emails, phones;
        for (const LabeledValue& email : contact.emails)
            emails.append(email.value);
        for (const LabeledValue& phone : contact.phones)
            phones.append(phone.value);
        EXPECT_EQ(card[QStringLiteral("emails")].toVariant().toStringList(), emails);
        EXPECT_EQ(card[QStringLiteral("phones")].toVariant().toStringList(), phones);
    }
    const QJsonObject group = byUid.value(m_groupUid);
    EXPECT_EQ(group[QStringLiteral("fn")].toString(), QStringLiteral("Friends; old & new"));
    QStringList members;
    for (const Contact& contact : std::as_const(m_contacts))
        members.append(QStringLiteral("urn:uuid:") + contact.uid);
    // Members are expected in the order they were added, each written as a urn:uuid: reference to
    // the contact's uid.
    EXPECT_EQ(group[QStringLiteral("members")].toVariant().toStringList(), members);
}

TEST_F(OutsideReadersTest, KhardListsTheContactsWithTheirEmailAddresses)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/khard")))
        GTEST_SKIP() << "no khard";
    const QString config = m_dir.path() + QStringLiteral("/khard.conf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[addressbooks]\n[[test]]\npath = " + m_folder.toUtf8()
        + "\n\n[general]\ndefault_action = list\neditor = /bin/true\nmerge_editor = /bin/true\n");
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME both point at the temporary folder, so the run uses only the
    // configuration written above.
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());

    const QString listing = QString::fromUtf8(run(QStringLiteral("/usr/bin/khard"),
        { QStringLiteral("-c"), config, QStringLiteral("email"), QStringLiteral("--parsable") },
        environment));
    // One line per address: the address, the contact's name and the address' types.
    QSet<QString> seen;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(u'\t');
        if (columns.size() >= 2)
            seen.insert(columns[0] + u'|' + columns[1]);
    }
    for (const Contact& contact : std::as_const(m_contacts)) {
        for (const LabeledValue& email : contact.emails) {
            SCOPED_TRACE(email.value.toStdString());
            bool found = false;
            // An address counts as found if any entry starts with it followed by the separator,
            // whatever name is listed with it.
            for (const QString& entry : seen)
                found = found || entry.startsWith(email.value + u'|');
            EXPECT_TRUE(found) << listing.toStdString();
        }
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("ann@example.com|Ann Lee"))) << listing.toStdString();
    // A contact that has only a company name is listed under that name, comma included.
    EXPECT_TRUE(seen.contains(QStringLiteral("info@example.org|Example, Ltd."))) << listing.toStdString();
}
