#pragma once

#include <QString>
#include <QUrl>

/// Addresses that arrive over the network and that the user may open in a browser.
namespace WebAddress {

/// The address as a URL when it is a valid http or https URL with a host, else an empty URL.
/// Anything else (a file: URL, another scheme, stray blanks) must never reach the URL opener.
QUrl openable(const QString& text);

} // namespace WebAddress
