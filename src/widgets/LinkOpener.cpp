/*
 * Opens a URL through the platform UI services. When that fails, it shows a warning holding text
 * the user can copy to act by hand. For mailto URLs, that text is rebuilt as To, Subject and body
 * lines from the decoded path and query. Other URLs are shown in display form.
 */
#include "LinkOpener.h"

#include "platform/UiServices.h"

#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace LinkOpener {

namespace {

bool isMail(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool open(QWidget* parent, const QUrl& url)
{
    if (UiServices::instance().openUrl(url))
        return true;
    const QString text = isMail(url)
        ? QStringLiteral("No mail program could be opened for this mail. Copy its address, subject and "
                         "text into a mail of your own:")
        : QStringLiteral("No program could be opened for this address. Copy it into your web browser:");
    // With a null parent, or a window without a title, a fixed application name is used as the
    // title.
    const QString title = parent && !parent->window()->windowTitle().isEmpty()
        ? parent->window()->windowTitle()
        : QStringLiteral("Contaflux");
    UiServices::instance().messageWithCopyableText(
        parent, QMessageBox::Warning, title, text, copyableText(url));
    return false;
}

QString copyableText(const QUrl& url)
{
    if (!isMail(url))
        return url.toDisplayString();
    const QUrlQuery query(url);
    // The path of a mailto URL is the recipient. For example, "mailto:X?subject=Hi&body=Text"
    // gives "To: X", then "Subject: Hi", a blank line and "Text". An empty subject or body is left
    // out.
    QString text = QStringLiteral("To: ") + url.path(QUrl::FullyDecoded);
    const QString subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    if (!subject.isEmpty())
        text += QStringLiteral("\nSubject: ") + subject;
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    if (!body.isEmpty())
        text += QStringLiteral("\n\n") + body;
    return text;
}

} // namespace LinkOpener
