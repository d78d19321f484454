#pragma once

#include <QString>
#include <QUrl>

/// The e-mails that the support windows prepare. Nothing is sent: each mail is a mailto URL
/// that the user's mail program opens, and the user decides whether to send it.
namespace SupportMail {

/// mailto:address?subject=…&body=… with every character of the subject and the body other
/// than letters, digits and "-._~" percent-encoded, so a "&", "#", "?", "+", "=" or a line
/// end in either value stays text of that value: it can neither add a parameter nor cut
/// the mail short.
QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body);

/// The problem report window's support mail.
QString problemReportSubject();
/// A blank and a line end, then one line each for the reason, the explanation and the
/// trace, each ending with a line end.
QString problemReportBody(const QString& reason, const QString& explanation, const QString& trace);
/// The support mail to the support address.
QUrl problemReportUrl(const QString& reason, const QString& explanation, const QString& trace);

/// What the keep-me-informed form holds: its three texts and the chosen rows of its four
/// pop-ups, as they read.
struct KeepMeInformedForm
{
    QString name;
    QString company;
    QString email;
    QString easeOfUse;
    QString userInterface;
    QString functionality;
    QString intendedUse;
};

QString keepMeInformedSubject();
/// One line: "KME/Contaflux: U=name, C=company, …"; the values go in as they stand.
QString keepMeInformedBody(const KeepMeInformedForm& form);
/// The keep-me-informed mail to the information address.
QUrl keepMeInformedUrl(const KeepMeInformedForm& form);

} // namespace SupportMail
