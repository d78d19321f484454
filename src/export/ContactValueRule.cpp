#include "export/ContactValueRule.h"

#include "export/ContactLookups.h"
#include "export/TextExportFormat.h"

#include <QRegularExpression>

using namespace ContactLookups;

namespace {

QString lastNameWithFallback(const Contact& c)
{
    if (!c.firstName.isEmpty() || !c.lastName.isEmpty())
        return c.lastName;
    if (!c.companyName.isEmpty())
        return c.companyName;
    QString email = GetABDataForLabel(c.emails, u"Home");
    if (email.isEmpty())
        email = GetABDataForLabel(c.emails, u"Work");
    return email.isEmpty() ? QStringLiteral("Unnnamed") : email;
}

QString homeOrWorkEmail(const Contact& c)
{
    const QString home = GetABDataForLabel(c.emails, u"Home");
    return home.isEmpty() ? GetABDataForLabel(c.emails, u"Work") : home;
}

} // namespace

QString ContactValueRule::valueFor(const Contact& c) const
{
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Title:
        return c.title;
    case Kind::FirstName:
        return c.firstName;
    case Kind::MiddleName:
        return c.middleName;
    case Kind::LastNameOrCompany:
        return c.firstName.isEmpty() && c.lastName.isEmpty() ? c.companyName : c.lastName;
    case Kind::LastNameWithFallback:
        return lastNameWithFallback(c);
    case Kind::Nickname:
        return c.nickname;
    case Kind::MaidenName:
        return c.maidenName;
    case Kind::CompanyName:
        return c.companyName;
    case Kind::Department:
        return c.department;
    case Kind::JobTitle:
        return c.jobTitle;
    case Kind::Phone:
        return GetABDataForLabel(c.phones, label);
    case Kind::Email:
        return GetABDataForLabel(c.emails, label);
    case Kind::AddressPart:
        return GetABAddressDataForLabel(c.addresses, label, part);
    case Kind::HomeOrWorkEmail:
        return homeOrWorkEmail(c);
    case Kind::Birthday:
        return dayMonthYear(birthdayText(c.birthday));
    case Kind::Note:
        return c.note;
    case Kind::NoteOnOneLine:
        return TextExportFormat::replaceLineEnds(c.note, u" ");
    case Kind::HomePage:
        return c.homePage;
    }
    return QString();
}

QString ContactValueRule::birthdayText(const QString& stored)
{
    // vCard 4 writes BDAY:19700325 or 19700325T103000; vCard 3 cards mostly 1970-03-25.
    static const QRegularExpression basicForm(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:T(.+))?$"));
    static const QRegularExpression extendedWithT(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(.+)$"));
    if (stored.size() < 8 || !stored[0].isDigit())
        return stored;
    if (const QRegularExpressionMatch m = basicForm.match(stored); m.hasMatch()) {
        QString text = m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3);
        if (m.hasCaptured(4))
            text += u' ' + m.captured(4);
        return text;
    }
    if (const QRegularExpressionMatch m = extendedWithT.match(stored); m.hasMatch())
        return m.captured(1) + u' ' + m.captured(2);
    return stored;
}

QString ContactValueRule::dayMonthYear(const QString& birthdayText)
{
    if (birthdayText.isEmpty())
        return QString();
    const QStringView date = QStringView(birthdayText).left(birthdayText.indexOf(u' '));
    const QList<QStringView> fields = date.split(u'-');
    const auto field = [&fields](qsizetype i) { return i < fields.size() ? fields[i] : QStringView(); };
    QString result;
    result.reserve(date.size());
    result += field(2);
    result += u'.';
    result += field(1);
    result += u'.';
    result += field(0);
    return result;
}
