#include "DBPasswordLogins.h"

#include <QByteArray>

#include <errmsg.h>
#include <mysql.h>
#include <mysql/plugin_auth.h>

#include <cstdarg>
#include <cstring>

namespace {

const char kPlainLinkRefusal[] = "The server asked for the password in clear text over a connection "
                                 "that is not encrypted. The password was not sent.";
const char kQuestionRefusal[] = "The server asked a question at login that only a terminal can answer.";

int fail(MYSQL* mysql, const char* why)
{
    // A plugin that sets the error itself keeps it (see plugin_auth.h).
    mysql->net.last_errno = CR_AUTH_PLUGIN_CANNOT_LOAD;
    qstrncpy(mysql->net.last_error, why, sizeof mysql->net.last_error);
    qstrncpy(mysql->net.sqlstate, "HY000", sizeof mysql->net.sqlstate);
    return CR_ERROR;
}

bool sendPassword(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    const char* password = mysql->passwd ? mysql->passwd : "";
    // With its terminating zero, as the server expects.
    return vio->write_packet(
               vio, reinterpret_cast<const unsigned char*>(password), int(std::strlen(password) + 1))
        == 0;
}

int clearText(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    if (!mysql_get_ssl_cipher(mysql))
        return fail(mysql, kPlainLinkRefusal);
    return sendPassword(vio, mysql) ? CR_OK : CR_ERROR;
}

// The dialog login: the server asks questions, each a type byte and a prompt. The first
// password question gets the password; a question whose answer would have to be typed is
// refused. The low bit of the type marks the last question.
int dialog(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql)
{
    constexpr int PasswordQuestion = 2;
    constexpr unsigned char LoginDone = 254;
    if (!mysql_get_ssl_cipher(mysql))
        return fail(mysql, kPlainLinkRefusal);
    for (bool first = true;; first = false) {
        unsigned char* packet = nullptr;
        const int length = vio->read_packet(vio, &packet);
        if (length < 0)
            return CR_ERROR;
        const unsigned char type = length > 0 ? packet[0] : (PasswordQuestion << 1 | 1);
        if (type == LoginDone)
            return CR_OK_HANDSHAKE_COMPLETE;
        if (type >> 1 != PasswordQuestion || !first)
            return fail(mysql, kQuestionRefusal);
        if (!sendPassword(vio, mysql))
            return CR_ERROR;
        if (type & 1)
            return CR_OK;
    }
}

// An authentication plugin of the client library. Debian's <mysql/client_plugin.h> includes a
// header the package lacks, so the layout is written out here as that header declares it.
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
constexpr int kAuthenticationPluginType = 2;
constexpr unsigned int kAuthenticationInterfaceVersion = 0x0100;

AuthenticationPlugin g_plugins[] = {
    { kAuthenticationPluginType, kAuthenticationInterfaceVersion, "mysql_clear_password", "Contaflux",
        "The password in clear text, over an encrypted link only", { 1, 0, 0 }, "LGPL", nullptr, nullptr,
        nullptr, nullptr, clearText },
    { kAuthenticationPluginType, kAuthenticationInterfaceVersion, "dialog", "Contaflux",
        "The password as the answer to the server's question, over an encrypted link only", { 1, 0, 0 },
        "LGPL", nullptr, nullptr, nullptr, nullptr, dialog },
};

} // namespace

const char DBPasswordLogins::kOthers[] = "mysql_native_password,mysql_old_password,client_ed25519,"
                                         "caching_sha2_password,sha256_password,auth_gssapi_client";

bool DBPasswordLogins::install(st_mysql* mysql)
{
    static const bool installed = [mysql] {
        bool all = true;
        for (AuthenticationPlugin& ours : g_plugins) {
            auto* plugin = reinterpret_cast<st_mysql_client_plugin*>(&ours);
            mysql_client_register_plugin(mysql, plugin);
            all = all && mysql_client_find_plugin(mysql, ours.name, kAuthenticationPluginType) == plugin;
        }
        return all;
    }();
    return installed;
}
