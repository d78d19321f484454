#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

/// Version strings compared part by part: runs of digits, runs of other characters and
/// single periods. Used by the update check to tell whether the published version is newer.
namespace VersionComparison {

enum CharType { Number = 1, Text = 2, Period = 3 };

/// The type of one character or of one part: "." is a period, a non-empty run of the digits
/// 0 to 9 is a number (whatever its length or leading zeros), anything else is text.
CharType getCharType(QStringView text);

/// Cuts a version into its parts, in order. An empty version gives one empty part.
QStringList splitVersion(const QString& version);

/// True when newVersion is newer than currentVersion. Both are expected in lower case.
bool compareVersion(const QString& newVersion, const QString& currentVersion);

} // namespace VersionComparison
