#pragma once

#include <QString>

#include <optional>

/// What the database browser connects with. The password is kept only as long as a
/// connection attempt needs it, and is part of no text made from the settings.
struct DBConnectionSettings
{
    QString host;
    int port = 3306;
    QString userName;
    QString password;
    QString databaseName;

    /// "host; port; user name; database name", for the failure message; no password.
    QString summary() const;

    /// The port a text names: decimal digits only (spaces around them are allowed), from 1
    /// to 65535. Anything else gives nothing, so no connection is tried with a port the
    /// user did not mean.
    static std::optional<int> parsePort(const QString& text);
};
