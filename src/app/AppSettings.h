#pragma once

#include <QString>

/// The values that are ours to choose, in one place.
namespace AppSettings {

/// The folder below $XDG_CONFIG_HOME that holds the preferences file.
inline QString preferencesFolderName()
{
    return QStringLiteral("contaflux");
}

/// The preferences file: the application's identifier followed by ".plist".
inline QString preferencesFileName()
{
    return QStringLiteral("com.quintara.Contaflux.plist");
}

} // namespace AppSettings
