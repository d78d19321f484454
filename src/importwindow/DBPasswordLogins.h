#pragma once

#include <QString>

struct st_mysql;

/// The logins of the MariaDB client library that would give the password away over a link
/// that is not encrypted: the clear-text one, the dialog one (PAM), caching_sha2_password's
/// full authentication and sha256_password (the password in clear text, or encrypted with a
/// key the server itself sends), and the old pre-4.1 scramble. These logins send nothing of
/// the password over a plain link and refuse with a text that says why and what to do;
/// over an encrypted link each works as the library's own. caching_sha2_password's fast
/// path (a scramble the server checks against its cache) and mysql_native_password stay
/// allowed on any link.
namespace DBPasswordLogins {

/// Puts these logins in the library's place, once for the process, before the library loads
/// its own. An empty text on success; else why no connection may be made (the library has
/// loaded its own already, or its plugins are of another interface version than these).
QString install(st_mysql* mysql);

/// The logins the library may run: every one but the old scramble, which is built into the
/// library and cannot be replaced. For MARIADB_OPT_RESTRICTED_AUTH as the connection starts.
extern const char PlainLinkLogins[];
/// Every login: the first login puts this list in place once it finds the link encrypted.
extern const char EncryptedLinkLogins[];
/// The login the client starts with (MYSQL_DEFAULT_AUTH), one of these: it runs whatever login
/// the server names, and sees whether its first answer went over an encrypted link before the
/// server can ask for the old scramble. Named, it also has the library check the list against
/// a readable name.
extern const char FirstLogin[];

/// The message when the server asked for the old scramble over a plain link.
QString oldScrambleRefusal();

} // namespace DBPasswordLogins
