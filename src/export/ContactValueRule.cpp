/*
 * Computes an export cell's text from a contact for each rule kind. textIn() gives a pointer to
 * text the contact already holds, or to a static fallback, so that callers can avoid a copy.
 * valueFor() tries textIn() first and composes text only for address parts, the birthday and the
 * one-line note. birthdayText() and dayMonthYear() run one after the other to turn a stored
 * birthday into day.month.year.
 */
#include "export/ContactValueRule.h"

#include "export/ContactLookups.h"
#include "export/TextExportFormat.h"

#include <algorithm>

using namespace ContactLookups;

namespace {

const QString* valueOf(const LabeledValue* entry)
{
    return entry ? &entry->value : nullptr;
}

const QString* homeOrWorkEmail(const Contact& c)
{
    // entryForLabel skips entries with empty values, so an empty "Home" e-mail falls through to
    // "Work".
    const LabeledValue* home = entryForLabel(c.emails, u"Home");
    return valueOf(home ? home : entryForLabel(c.emails, u"Work"));
}

const QString* lastNameWithFallback(const Contact& c)
{
    // A first name alone still returns the empty last name; the fallbacks apply only when both
    // names are empty.
    if (!c.firstName.isEmpty() || !c.lastName.isEmpty())
        return &c.lastName;
    if (!c.companyName.isEmpty())
        return &c.companyName;
    if (const QString* email = homeOrWorkEmail(c))
        return email;
    // The text is static because the caller keeps the returned pointer after this function
    // returns.
    static const QString unnamed = QStringLiteral("Unnnamed");
    return &unnamed;
}

} // namespace

const QString* ContactValueRule::textIn(const Contact& c) const
{
    switch (kind) {
    case Kind::Title:
        return &c.title;
    case Kind::FirstName:
        return &c.firstName;
    case Kind::MiddleName:
        return &c.middleName;
    case Kind::LastNameOrCompany:
        return c.firstName.isEmpty() && c.lastName.isEmpty() ? &c.companyName : &c.lastName;
    case Kind::LastNameWithFallback:
        return lastNameWithFallback(c);
    case Kind::Nickname:
        return &c.nickname;
    case Kind::MaidenName:
        return &c.maidenName;
    case Kind::CompanyName:
        return &c.companyName;
    case Kind::Department:
        return &c.department;
    case Kind::JobTitle:
        return &c.jobTitle;
    case Kind::Phone:
        return valueOf(entryForLabel(c.phones, label));
    case Kind::Email:
        return valueOf(entryForLabel(c.emails, label));
    case Kind::HomeOrWorkEmail:
        return homeOrWorkEmail(c);
    case Kind::Note:
        return &c.note;
    case Kind::HomePage:
        return &c.homePage;
    // These kinds give nullptr so that valueFor composes their text; Empty ends in valueFor's
    // default and gives empty text.
    case Kind::Empty:
    case Kind::AddressPart:
    case Kind::Birthday:
    case Kind::NoteOnOneLine:
        break;
    }
    return nullptr;
}

QString ContactValueRule::valueFor(const Contact& c) const
{
    if (const QString* text = textIn(c))
        return *text;
    switch (kind) {
    case Kind::AddressPart:
        return GetABAddressDataForLabel(c.addresses, label, part);
    case Kind::Birthday:
        // For example, "19700325" becomes "1970-03-25" and then "25.03.1970".
        return dayMonthYear(birthdayText(c.birthday));
    case Kind::NoteOnOneLine:
        return TextExportFormat::replaceLineEnds(c.note, u" ");
    default:
        return QString();
    }
}

namespace {

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString ContactValueRule::birthdayText(const QString& stored)
{
    // vCard 4 writes BDAY:19700325 or 19700325T103000; vCard 3 cards mostly 1970-03-25,
    // some with a time after a "T".
    const QStringView text(stored);
    // "19700325T103000" gives "1970-03-25 103000", and the time is not reformatted. "19700325T"
    // has nothing after the T, so it gives just the date.
    const bool basicDate
        = text.size() >= 8 && allDigits(text.first(8)) && (text.size() == 8 || text[8] == u'T');
    if (basicDate) {
        QString rendered = text.first(4).toString();
        rendered += u'-';
        rendered += text.mid(4, 2);
        rendered += u'-';
        rendered += text.mid(6, 2);
        if (text.size() > 9) {
            rendered += u' ';
            rendered += text.mid(9);
        }
        return rendered;
    }
    // The length must be over 11, so a trailing "T" with no time leaves the text as stored.
    // "1970-03-25T10:30" gives "1970-03-25 10:30".
    const bool extendedDateAndTime = text.size() > 11 && allDigits(text.first(4)) && text[4] == u'-'
        && allDigits(text.mid(5, 2)) && text[7] == u'-' && allDigits(text.mid(8, 2)) && text[10] == u'T';
    if (extendedDateAndTime)
        return text.first(10).toString() + u' ' + text.mid(11).toString();
    return stored;
}

QString ContactValueRule::dayMonthYear(const QString& birthdayText)
{
    if (birthdayText.isEmpty())
        return QString();
    // When there is no blank, indexOf gives -1, and left(-1) keeps the whole text.
    const QStringView date = QStringView(birthdayText).left(birthdayText.indexOf(u' '));
    const QList<QStringView> fields = date.split(u'-');
    // Missing fields read as empty views: "1970" gives "..1970".
    const auto field = [&fields](qsizetype i) { return i < fields.size() ? fields[i] : QStringView(); };
    QString result;
    // When there are three fields, the result has as many characters as the date.
    result.reserve(date.size());
    result += field(2);
    result += u'.';
    result += field(1);
    result += u'.';
    result += field(0);
    return result;
}
