// The logins replace plugins of the client library, whose layout they restate. This program
// stands in for a client library whose plugins are of another interface version: it answers
// the library's own look-up of its built-in login with such a plugin. Nothing may then be
// sent to any server.

#include "FakeMySqlServer.h"
#include "importwindow/DBBrowserConnection.h"

#include <gtest/gtest.h>

#include <mysql.h>

#include <cstring>
#include <dlfcn.h>

namespace {

struct PluginHeading
{
    int type;
    unsigned int interface_version;
    const char* name;
};
PluginHeading g_newerBuiltIn { 2, 0x0200, "mysql_native_password" };

} // namespace

extern "C" st_mysql_client_plugin* mysql_client_find_plugin(MYSQL* mysql, const char* name, int type)
{
    using Find = st_mysql_client_plugin* (*)(MYSQL*, const char*, int);
    static const auto library = reinterpret_cast<Find>(::dlsym(RTLD_NEXT, "mysql_client_find_plugin"));
    if (name && std::strcmp(name, g_newerBuiltIn.name) == 0)
        return reinterpret_cast<st_mysql_client_plugin*>(&g_newerBuiltIn);
    return library(mysql, name, type);
}

TEST(DBPasswordLogins, RefuseToConnectWhenTheLibrarysPluginsAreOfAnotherInterfaceVersion)
{
    FakeMySqlServer server({});
    DBConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.userName = QStringLiteral("anyone");
    settings.password = QStringLiteral("pw-Version#2");
    DBBrowserConnection connection;
    const QString error = connection.open(settings);
    EXPECT_TRUE(error.contains(QStringLiteral("interface version 200"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no connection is made"))) << error.toStdString();
    EXPECT_FALSE(connection.isOpen());
    server.join();
    // The server was never even reached.
    EXPECT_TRUE(server.log().isEmpty()) << server.log().join('\n').toStdString();
}
