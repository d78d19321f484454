#pragma once

#include <QString>

/// Identifiers that reach a MySQL statement. Table names come from the server, but a server
/// is outside input too: a name holding a backquote must not end the quoting early.
namespace MySqlIdentifier {

/// The name as a quoted identifier: a backquote on each side, every backquote inside doubled
/// ("a`b" gives "`a``b`"). Spaces, dots and reserved words need nothing more.
QString quoted(const QString& name);

} // namespace MySqlIdentifier
