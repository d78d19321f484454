#pragma once

#include <QUrl>

/// What a double-click on a record's value may open. Imported text is outside input, so
/// only two kinds of value open anything: an http or https address that parses strictly,
/// and a plain e-mail address, which becomes a mailto: address with nothing added to it.
namespace PreviewLinkTarget {

/// The address to open for the value; an invalid QUrl when the value opens nothing.
QUrl forValue(const QString& value);

/// Whether the value is one bare e-mail address: one "@" with text on both sides and none
/// of the characters that would add recipients, headers or a body to a mailto: address.
bool isPlainMailAddress(const QString& value);

} // namespace PreviewLinkTarget
