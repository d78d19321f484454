#include "SupportMail.h"

#include "base/AppSettings.h"

namespace {

// The line end of this platform's text, as the mails' bodies use it.
constexpr QLatin1Char LineEnd('\n');

QString encoded(const QString& value)
{
    // With no exceptions given, everything but the unreserved characters is encoded,
    // also "+", which some mail programs would otherwise read as a blank.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

namespace SupportMail {

QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    url.setQuery(QStringLiteral("subject=") + encoded(subject) + QStringLiteral("&body=") + encoded(body),
        QUrl::StrictMode);
    return url;
}

QString problemReportSubject()
{
    return QStringLiteral("Bug Email");
}

QString problemReportBody(const QString& reason, const QString& explanation, const QString& trace)
{
    return QStringLiteral(" ") + LineEnd + QStringLiteral("Reason : ") + reason + LineEnd
        + QStringLiteral("Explanation : ") + explanation + LineEnd + QStringLiteral("Trace : ") + trace
        + LineEnd;
}

QUrl problemReportUrl(const QString& reason, const QString& explanation, const QString& trace)
{
    return mailtoUrl(AppSettings::supportEmailAddress(), problemReportSubject(),
        problemReportBody(reason, explanation, trace));
}

QString keepMeInformedSubject()
{
    return QStringLiteral("Keep me informed: Contaflux");
}

QString keepMeInformedBody(const KeepMeInformedForm& form)
{
    return QStringLiteral("KME/Contaflux: U=") + form.name + QStringLiteral(", C=") + form.company
        + QStringLiteral(", E=") + form.email + QStringLiteral(", EOU=") + form.easeOfUse
        + QStringLiteral(", GUI=") + form.userInterface + QStringLiteral(", F=") + form.functionality
        + QStringLiteral(", IU=") + form.intendedUse;
}

QUrl keepMeInformedUrl(const KeepMeInformedForm& form)
{
    return mailtoUrl(
        AppSettings::informationEmailAddress(), keepMeInformedSubject(), keepMeInformedBody(form));
}

} // namespace SupportMail
