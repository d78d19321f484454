#pragma once

#include <QString>

class QUrl;
class QWidget;

/// Opens web addresses and mails (mailto: links) with the user's programs. When nothing on
/// the system opens a link (no web browser, no mail program) the user is told so and gets
/// the address, or the mail's recipient, subject and text, to copy and use by hand.
namespace LinkOpener {

/// Hands \a url to the system; on failure shows the message over \a parent. True when a
/// program took the link.
bool open(QWidget* parent, const QUrl& url);

/// What the message offers for copying: for a mail its "To:" and "Subject:" lines, a blank
/// line and its text, all decoded; for any other link its address.
QString copyableText(const QUrl& url);

} // namespace LinkOpener
