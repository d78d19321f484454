#include "DBPasswordLogins.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <errmsg.h>
#include <mysql.h>
#include <mysql/plugin_auth.h>

#include <cstdarg>
#include <cstring>
#include <optional>

namespace {

const char QuestionRefusal[] = "The server asked a question at login that only a terminal can answer.";

QByteArray plainLinkRefusal(const char* request)
{
    return QByteArray("The server ") + request
        + " over a connection that is not encrypted, so the password was not sent. Enable TLS (SSL) "
          "on the server, or ask its administrator to, then connect again.";
}

int fail(MYSQL* mysql, const QByteArray& why)
{
    // A plugin that sets the error itself keeps it (see plugin_auth.h).
    mysql->net.last_errno = CR_AUTH_PLUGIN_CANNOT_LOAD;
    qstrncpy(mysql->net.last_error, why.constData(), sizeof mysql->net.last_error);
    qstrncpy(mysql->net.sqlstate, "HY000", sizeof mysql->net.sqlstate);
    return CR_ERROR;
}

bool encrypted(MYSQL* mysql)
{
    // The link itself, not the wish for TLS: a link that fell back to plain TCP has no cipher.
    return mysql_get_ssl_cipher(mysql) != nullptr;
}

QByteArray passwordOf(MYSQL* mysql)
{
    return QByteArray(mysql->passwd ? mysql->passwd : "");
}

bool write(MYSQL_PLUGIN_VIO* vio, const QByteArray& bytes)
{
    return vio->write_packet(
               vio, reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()))
        == 0;
}

bool sendPassword(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    // With its terminating zero, as the server expects.
    QByteArray password = passwordOf(mysql);
    const bool sent = write(vio, QByteArray(password.constData(), password.size() + 1));
    password.fill('\0');
    return sent;
}

/// The server's challenge of 20 bytes, without the zero it may end with. Nothing when the
/// link broke or the server asks for another login; an empty challenge when the server sent
/// something else, such as its last word to a first login it did not ask for.
std::optional<QByteArray> readScramble(MYSQL_PLUGIN_VIO* vio)
{
    constexpr int ScrambleLength = 20;
    unsigned char* packet = nullptr;
    int length = vio->read_packet(vio, &packet);
    if (length < 0)
        return std::nullopt;
    if (length == ScrambleLength + 1 && packet[ScrambleLength] == 0)
        --length;
    if (length != ScrambleLength)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(packet), length);
}

int clearText(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    if (!encrypted(mysql))
        return fail(mysql, plainLinkRefusal("asked for the password in clear text"));
    return sendPassword(vio, mysql) ? CR_OK : CR_ERROR;
}

// The dialog login: the server asks questions, each a type byte and a prompt. The first
// password question gets the password; a question whose answer would have to be typed is
// refused. The low bit of the type marks the last question.
int dialog(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    constexpr int PasswordQuestion = 2;
    constexpr unsigned char LoginDone = 254;
    if (!encrypted(mysql))
        return fail(mysql, plainLinkRefusal("asked for the password in clear text"));
    for (bool first = true;; first = false) {
        unsigned char* packet = nullptr;
        const int length = vio->read_packet(vio, &packet);
        if (length < 0)
            return CR_ERROR;
        const unsigned char type = length > 0 ? packet[0] : (PasswordQuestion << 1 | 1);
        if (type == LoginDone)
            return CR_OK_HANDSHAKE_COMPLETE;
        if (type >> 1 != PasswordQuestion || !first)
            return fail(mysql, QuestionRefusal);
        if (!sendPassword(vio, mysql))
            return CR_ERROR;
        if (type & 1)
            return CR_OK;
    }
}

/// As the first login, once the client's first answer has gone (the link is encrypted, if at
/// all, from then on): lets the library's old scramble in over an encrypted link. Should that
/// fail, the old scramble stays refused.
void admitOldScramble(MYSQL* mysql)
{
    if (encrypted(mysql))
        mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, DBPasswordLogins::EncryptedLinkLogins);
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// caching_sha2_password: first a scramble the server checks against its cache,
// SHA256(password) XOR SHA256(SHA256(SHA256(password)), challenge), which gives the
// password away no more than mysql_native_password's. When the server's cache lacks the
// account it asks for the whole password: only over an encrypted link, never encrypted
// with a key the server sends (the server may be anyone).
//
// It is also the first login of every connection (DBPasswordLogins::FirstLogin): its first
// answer is what starts TLS, and it runs before any login of the server's choice, so once
// that answer has gone it lets the library's old scramble in over an encrypted link.
int cachingSha2(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    constexpr unsigned char MoreData = 1;
    constexpr unsigned char FastPathDone = 3;
    constexpr unsigned char WholePasswordWanted = 4;
    const std::optional<QByteArray> read = readScramble(vio);
    if (!read || read->isEmpty()) {
        // The link broke, or the server asks for another login (which the library runs once
        // this one has ended), or sent its last word (which the library reads).
        admitOldScramble(mysql);
        return read ? CR_OK_HANDSHAKE_COMPLETE : CR_ERROR;
    }
    const QByteArray challenge = *read;
    QByteArray password = passwordOf(mysql);
    if (password.isEmpty())
        return write(vio, {}) ? CR_OK : CR_ERROR;
    const QByteArray hashed = sha256(password);
    password.fill('\0');
    QByteArray scramble = sha256(sha256(hashed) + challenge);
    for (int i = 0; i < scramble.size(); ++i)
        scramble[i] = char(scramble[i] ^ hashed[i]);
    if (!write(vio, scramble))
        return CR_ERROR;
    admitOldScramble(mysql);

    unsigned char* packet = nullptr;
    int length = vio->read_packet(vio, &packet);
    if (length < 0)
        return CR_ERROR;
    // The answer's marker byte may already have been taken off by the library.
    if (length == 2 && packet[0] == MoreData) {
        ++packet;
        --length;
    }
    if (length == 1 && packet[0] == FastPathDone)
        return CR_OK;
    if (length == 1 && packet[0] == WholePasswordWanted) {
        if (!encrypted(mysql))
            return fail(mysql, plainLinkRefusal("asked for the whole password (caching_sha2_password)"));
        return sendPassword(vio, mysql) ? CR_OK : CR_ERROR;
    }
    // The server's last word (accepted, refused or another login), which the library reads.
    return CR_OK_HANDSHAKE_COMPLETE;
}

// sha256_password: the password in clear text over an encrypted link; over a plain one the
// library would encrypt it with a key the server sends, which any server can decrypt.
int sha256Password(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    const std::optional<QByteArray> read = readScramble(vio);
    if (!read)
        return CR_ERROR;
    if (read->isEmpty())
        return fail(mysql, "The server's login challenge could not be read.");
    if (!encrypted(mysql) && !passwordOf(mysql).isEmpty())
        return fail(mysql, plainLinkRefusal("asked for the password (sha256_password)"));
    return sendPassword(vio, mysql) ? CR_OK : CR_ERROR;
}

// An authentication plugin of the client library. Debian's <mysql/client_plugin.h> includes a
// header the package lacks, so the layout is written out here as that header declares it;
// install() checks that the library's own plugins have the interface version it belongs to.
struct AuthenticationPlugin
{
    int type;
    unsigned int interface_version;
    const char* name;
    const char* author;
    const char* desc;
    unsigned int version[3];
    const char* license;
    void* mysql_api;
    int (*init)(char*, size_t, int, va_list);
    int (*deinit)();
    int (*options)(const char* option, const void*);
    int (*authenticate_user)(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql);
};
constexpr int AuthenticationPluginType = 2;
constexpr unsigned int AuthenticationInterfaceVersion = 0x0100;
// Built into every client library, so always there to compare with.
const char BuiltInLogin[] = "mysql_native_password";

AuthenticationPlugin g_plugins[] = {
    { AuthenticationPluginType, AuthenticationInterfaceVersion, "mysql_clear_password", "Contaflux",
        "The password in clear text, over an encrypted link only", { 1, 0, 0 }, "LGPL", nullptr, nullptr,
        nullptr, nullptr, clearText },
    { AuthenticationPluginType, AuthenticationInterfaceVersion, "dialog", "Contaflux",
        "The password as the answer to the server's question, over an encrypted link only", { 1, 0, 0 },
        "LGPL", nullptr, nullptr, nullptr, nullptr, dialog },
    { AuthenticationPluginType, AuthenticationInterfaceVersion, "caching_sha2_password", "Contaflux",
        "A SHA-256 scramble; the whole password over an encrypted link only", { 1, 0, 0 }, "LGPL", nullptr,
        nullptr, nullptr, nullptr, cachingSha2 },
    { AuthenticationPluginType, AuthenticationInterfaceVersion, "sha256_password", "Contaflux",
        "The password over an encrypted link only", { 1, 0, 0 }, "LGPL", nullptr, nullptr, nullptr, nullptr,
        sha256Password },
};

QString installOnce(MYSQL* mysql)
{
    const auto* builtIn = reinterpret_cast<const AuthenticationPlugin*>(
        mysql_client_find_plugin(mysql, BuiltInLogin, AuthenticationPluginType));
    if (!builtIn || builtIn->interface_version != AuthenticationInterfaceVersion) {
        return QStringLiteral("The MariaDB client library installed has login plugins of another kind "
                              "(interface version %1) than this program was built for (version %2), so "
                              "no connection is made. Install the client library of your system's "
                              "release (libmariadb3).")
            .arg(builtIn ? QString::number(builtIn->interface_version, 16) : QStringLiteral("unknown"))
            .arg(QString::number(AuthenticationInterfaceVersion, 16));
    }
    for (AuthenticationPlugin& ours : g_plugins) {
        auto* plugin = reinterpret_cast<st_mysql_client_plugin*>(&ours);
        mysql_client_register_plugin(mysql, plugin);
        if (mysql_client_find_plugin(mysql, ours.name, AuthenticationPluginType) != plugin) {
            return QStringLiteral("The MariaDB client library has loaded its own \"%1\" login, which could "
                                  "give the password away over a connection that is not encrypted, so no "
                                  "connection is made. Unset LIBMYSQL_PLUGINS and start the program again.")
                .arg(QLatin1String(ours.name));
        }
    }
    return {};
}

} // namespace

// Every login a client library may know, so that a refusal by the list can only be the old
// scramble's (one the library lacks fails as unknown).
const char DBPasswordLogins::PlainLinkLogins[] = "mysql_native_password,client_ed25519,caching_sha2_password,"
                                                 "sha256_password,mysql_clear_password,dialog,"
                                                 "auth_gssapi_client,parsec";
const char DBPasswordLogins::EncryptedLinkLogins[]
    = "mysql_native_password,client_ed25519,caching_sha2_password,sha256_password,mysql_clear_password,"
      "dialog,auth_gssapi_client,parsec,mysql_old_password";
const char DBPasswordLogins::FirstLogin[] = "caching_sha2_password";

QString DBPasswordLogins::install(st_mysql* mysql)
{
    static const QString refusal = installOnce(mysql);
    return refusal;
}

QString DBPasswordLogins::oldScrambleRefusal()
{
    return QString::fromUtf8(
        plainLinkRefusal("asked for the old password scramble of MySQL 4.0 (mysql_old_password)"));
}
