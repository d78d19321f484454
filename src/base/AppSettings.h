#pragma once

#include <QString>
#include <QUrl>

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

/// The Plaxo service's web domain, shown in the Plaxo export command.
inline QString plaxoDomain()
{
    return QStringLiteral("Plaxo.com");
}

/// The Help menu's pages: the English product pages on the maker's web site.
inline QUrl pageletHelpPage()
{
    return QUrl(QStringLiteral("https://www.quintara.example.org/en/pagelet/"));
}

inline QUrl mirrorlistHelpPage()
{
    return QUrl(QStringLiteral("https://www.quintara.example.org/en/mirrorlist/"));
}

inline QUrl statsquillHelpPage()
{
    return QUrl(QStringLiteral("https://www.quintara.example.org/en/statsquill/"));
}

/// Where problem reports and keep-me-informed requests are addressed.
inline QString supportEmailAddress()
{
    return QStringLiteral("support@quintara.example.org");
}

inline QString informationEmailAddress()
{
    return QStringLiteral("info@quintara.example.org");
}

/// The about box's two lines of the maker's notice and its two credits lines.
inline QString aboutNotice()
{
    return QStringLiteral("Copyright \u00A9 2005-2026 Quintara.\nAll rights reserved.");
}

inline QString aboutCredits()
{
    return QStringLiteral("Built with the Qt toolkit.\nThanks to everyone who reported a problem.");
}

/// The host the update check asks for the current version description.
inline QString updateCheckHost()
{
    return QStringLiteral("www.quintara.example.org");
}

/// The version-description file the update check fetches. Over https, so that nobody on the
/// way can change the version or the download addresses it names.
inline QString updateCheckUrl()
{
    return QStringLiteral("https://") + updateCheckHost() + QStringLiteral("/downloads/Contaflux.plist");
}

} // namespace AppSettings
