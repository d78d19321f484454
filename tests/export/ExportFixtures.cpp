/*
 * Builds the contacts that the export tests feed to every layout. There are five fixed contacts,
 * each covering a case of names, labels and line ends, and a generator of many contacts from
 * seeded random text. VariedText holds the random generator and a flag that allows lossy pieces.
 * varied() sets that flag per contact, then draws every field in a fixed order, so the same count
 * gives the same contacts on every run.
 */
#include "ExportFixtures.h"

#include <QRandomGenerator>

namespace ExportFixtures {

namespace {

// Every address built here gets the country code "xx"; varied() then overwrites it with random
// text.
PostalAddress address(const QString& label, const QString& street, const QString& city, const QString& state,
    const QString& zip, const QString& country)
{
    PostalAddress a;
    a.label = label;
    a.street = street;
    a.city = city;
    a.state = state;
    a.zip = zip;
    a.country = country;
    a.countryCode = u"xx"_qs;
    return a;
}

} // namespace

Contact fullContact()
{
    Contact c;
    c.uid = u"full"_qs;
    c.title = u"Dr."_qs;
    c.firstName = u"Anna"_qs;
    c.middleName = u"Maria"_qs;
    c.lastName = u"Müller-Łęcka"_qs;
    c.nameSuffix = u"Jr."_qs;
    c.maidenName = u"Schmidt"_qs;
    c.nickname = u"Anni"_qs;
    c.companyName = u"Acme, \"Intl\" GmbH"_qs;
    c.department = u"R&D"_qs;
    c.jobTitle = u"Chief €ngineer"_qs;
    c.birthday = u"1970-03-25 10:30:00"_qs;
    c.note = u"Line one\nLine \"two\", with comma\r\nLine three\rend 😀"_qs;
    c.homePage = u"https://example.org/anna"_qs;
    // Labels repeat in different case, such as "home" before "Home". The fax labels begin with
    // Home or Work, so layouts show whether they take the first matching entry and whether they
    // need the whole label.
    c.phones = {
        { u"Main"_qs, u"+49 30 777"_qs },
        { u"home"_qs, u"+49 30 111"_qs },
        { u"Home"_qs, u"+49 30 999"_qs },
        { u"WORK"_qs, u"+49 30 222"_qs },
        { u"Work Fax"_qs, u"+49 30 333"_qs },
        { u"home fax"_qs, u"+49 30 444"_qs },
        { u"Mobile"_qs, u"+49 170 555"_qs },
        { u"Pager"_qs, u"+49 30 666"_qs },
        { u"Other"_qs, u"+49 30 888"_qs },
    };
    c.emails = {
        { u"Other"_qs, u"other@example.org"_qs },
        { u"Home"_qs, u"anna@example.org"_qs },
        { u"work"_qs, u"anna@work.example.org"_qs },
    };
    c.aim = { { u"Home"_qs, u"anna-aim"_qs } };
    // Two Work addresses in different case, the later one with a two-line street. Both a layout's
    // choice between first and last match and its handling of a line end inside a field show in
    // the output.
    c.addresses = {
        address(u"work"_qs, u"Altstraße 1"_qs, u"Berlin"_qs, u"BE"_qs, u"10115"_qs, u"Deutschland"_qs),
        address(u"Home"_qs, u"Rue de l'Œuf 3"_qs, u"Paris"_qs, u"IDF"_qs, u"75001"_qs, u"France"_qs),
        address(u"Work"_qs, u"Hauptstraße 2\nHinterhaus"_qs, u"München"_qs, u"BY"_qs, u"80331"_qs,
            u"Deutschland"_qs),
        address(u"Other"_qs, u"Elsewhere 9"_qs, u"Wien"_qs, u"W"_qs, u"1010"_qs, u"Österreich"_qs),
    };
    return c;
}

Contact companyOnly()
{
    Contact c;
    c.uid = u"company"_qs;
    c.companyName = u"Firma Ohne Namen"_qs;
    c.emails = { { u"Work"_qs, u"info@firma.example.org"_qs } };
    return c;
}

Contact workEmailOnly()
{
    Contact c;
    c.uid = u"work-email"_qs;
    c.emails = { { u"Other"_qs, u"x@example.org"_qs }, { u"Work"_qs, u"w@example.org"_qs } };
    return c;
}

Contact unnamed()
{
    Contact c;
    c.uid = u"unnamed"_qs;
    c.phones = { { u"Main"_qs, u"+1 555 0100"_qs } };
    return c;
}

Contact firstNameOnly()
{
    Contact c;
    c.uid = u"first"_qs;
    c.firstName = u"Zoë"_qs;
    c.companyName = u"Somewhere Ltd"_qs;
    c.birthday = u"19801231"_qs;
    return c;
}

QList<Contact> all()
{
    return { fullContact(), companyOnly(), workEmailOnly(), unnamed(), firstNameOnly() };
}

namespace {

// Draws test text from one seeded QRandomGenerator. Every pick advances that shared generator, so
// the order of calls decides each value.
class VariedText
{
public:
    explicit VariedText(quint32 seed)
        : m_random(seed)
    { }

    void setLossy(bool lossy) { m_lossy = lossy; }
    // Returns a number from 0 to count - 1 taken from the shared generator.
    int pick(int count) { return int(m_random.bounded(count)); }

    QString text()
    {
        // Code page 1252 has a place for each of these, once composed.
        static const QStringList fitting = { u"plain"_qs, u"Rene\u0301"_qs, u"e\u0308"_qs, u"Müller"_qs,
            u"Straße"_qs, u"€"_qs, u"\""_qs, u"\r"_qs, u"\n"_qs, u"\r\n"_qs, u"\n\r"_qs, u","_qs, u"?"_qs,
            u"\u001a"_qs, u"\u212B"_qs, u"\u037E"_qs, u"a longer run of plain text, 31"_qs };
        static const QStringList lossy = { u"\u0958"_qs, u"\uFB2C"_qs, u"\u1100\u1161"_qs, u"\u0BC6\u0BBE"_qs,
            QString(QChar(0xD800)), QString(QChar(0xDC00)), u"😀"_qs, u"\U0001D15E"_qs, u"Ł"_qs, u"\u0301"_qs,
            u"日本"_qs, u"\uAC00\u11A8"_qs, u"\u0080"_qs, u"\u2126"_qs };
        // One call in four gives empty text. Otherwise pick(5) joins zero to four pieces, so the
        // result can still be empty.
        if (pick(4) == 0)
            return QString();
        QString text;
        for (int n = pick(5); n > 0; --n)
            text += m_lossy && pick(3) == 0 ? lossy[pick(lossy.size())] : fitting[pick(fitting.size())];
        return text;
    }

    QString label()
    {
        // Includes "Hom", a prefix of Home, and an empty label, to check that lookups need a whole
        // match.
        static const QStringList labels
            = { u"Home"_qs, u"home"_qs, u"HOME"_qs, u"Work"_qs, u"work"_qs, u"Mobile"_qs, u"Work Fax"_qs,
                  u"home fax"_qs, u"Pager"_qs, u"Main"_qs, u"Other"_qs, u"Hom"_qs, QString() };
        return labels[pick(labels.size())];
    }

    QList<LabeledValue> entries()
    {
        QList<LabeledValue> entries;
        // Zero to five entries, so labels often repeat within one list.
        for (int n = pick(6); n > 0; --n)
            entries.append({ label(), text() });
        return entries;
    }

private:
    QRandomGenerator m_random;
    bool m_lossy = false;
};

} // namespace

QList<Contact> varied(int count)
{
    // Includes a text that is no date and a year-month without a day, to reach the birthday rule's
    // odd inputs.
    static const QStringList birthdays = { QString(), u"19700325"_qs, u"19700325T103000"_qs, u"1970-03-25"_qs,
        u"1970-03-25T10:30:00"_qs, u"1970-03"_qs, u"someday"_qs };
    VariedText v(20261217);
    QList<Contact> contacts;
    for (int i = 0; i < count; ++i) {
        // About one contact in eight may get pieces that code page 1252 lacks.
        v.setLossy(v.pick(8) == 0);
        Contact c;
        c.uid = u"varied-%1"_qs.arg(i);
        c.title = v.text();
        c.firstName = v.text();
        c.middleName = v.text();
        c.lastName = v.text();
        c.maidenName = v.text();
        c.nickname = v.text();
        c.companyName = v.text();
        c.department = v.text();
        c.jobTitle = v.text();
        c.birthday = birthdays[v.pick(birthdays.size())];
        c.note = v.text() + v.text();
        c.homePage = v.text();
        c.phones = v.entries();
        c.emails = v.entries();
        for (int n = v.pick(4); n > 0; --n) {
            PostalAddress a = address(v.label(), v.text(), v.text(), v.text(), v.text(), v.text());
            a.countryCode = v.text();
            c.addresses.append(a);
        }
        contacts.append(c);
    }
    return contacts;
}

} // namespace ExportFixtures
