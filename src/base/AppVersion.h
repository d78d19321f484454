#pragma once

#include "base/BuildVersion.h"

#include <QString>

/// The application's version record, set when the program is built (CMake's
/// project(VERSION) and the build number). Nothing changes it at run time.
namespace AppVersion {

inline constexpr int MajorVersion = BuildVersion::Major;
inline constexpr int MinorVersion = BuildVersion::Minor;
inline constexpr int BugVersion = BuildVersion::Patch;
inline constexpr int NonReleaseVersion = BuildVersion::BuildNumber;
/// Release stage: 0 development, 1 alpha, 2 beta, 3 final.
inline constexpr int StageCode = 3;
inline constexpr int RegionCode = 0;

inline QString ShortVersion()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

inline QString LongVersion()
{
    return QStringLiteral("Contaflux %1 (build %2)").arg(ShortVersion()).arg(NonReleaseVersion);
}

inline QString PackageInfo()
{
    return QStringLiteral("contaflux");
}

} // namespace AppVersion
