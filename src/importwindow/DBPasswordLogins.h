#pragma once

struct st_mysql;

/// The logins of the MariaDB client library that send the password as typed: the clear-text
/// one and the dialog one (PAM). The library's own send it to any server that asks, over any
/// link; these send it only over an encrypted link, and never read an answer from a terminal.
namespace DBPasswordLogins {

/// Puts these logins in the library's place, once for the process, before the library loads
/// its own. False when it had loaded its own already: then `kOthers` must restrict the logins.
bool install(st_mysql* mysql);

/// Every login the library knows but these two, for MARIADB_OPT_RESTRICTED_AUTH.
extern const char kOthers[];

} // namespace DBPasswordLogins
