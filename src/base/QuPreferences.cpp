/*
 * Keeps the settings dictionary in memory and mirrors it into one file. Every setter calls Load to
 * bring the file in, changes the dictionary, then calls Save to rewrite it; the getters read
 * memory only. locate supplies the path and creates its folder, and fail shows each distinct
 * failure text once.
 */
#include "QuPreferences.h"

#include "base/AppSettings.h"
#include "base/ProblemReporter.h"
#include "base/XMLDictionary.h"
#include "base/XmlDict.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <new>

namespace {

// The trailing space is part of the returned text.
const QString notFound = QStringLiteral("- not found - ");

QString preferencesFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return QString();
    return config + QLatin1Char('/') + AppSettings::preferencesFolderName();
}

// For the stored text "300-x", field 0 is clamped to 255, field 1 reads as 0 because toInt gives 0
// on text it cannot read, and the missing field 2 is 0.
int colourField(const QStringList& fields, int index)
{
    // A missing or unreadable field reads as 0.
    const int value = index < fields.size() ? fields.at(index).trimmed().toInt() : 0;
    return qBound(0, value, 255);
}

} // namespace

QuPreferences::QuPreferences(FailureNotice notice)
    : myNotice(std::move(notice))
{
    try {
        myProperties = XmlDict::create();
    } catch (const std::bad_alloc&) {
        // The dictionary then stays null: Load and Save throw bad_alloc themselves and report
        // their error, and the getters treat it as empty.
        ProblemReporter::reportOutOfMemory(QStringLiteral("Location P/C"));
    }
    // A first run has no file, so Load fails and the current dictionary is written and read back;
    // when Save fails the second Load is skipped.
    if (!Load() && Save())
        Load();
}

QString QuPreferences::filePath()
{
    const QString folder = preferencesFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + AppSettings::preferencesFileName();
}

void QuPreferences::fail(const QString& text)
{
    // One box per kind of failure and run: a window that saves its position at every move
    // must not raise a stream of boxes.
    if (myShownFailures.contains(text))
        return;
    myShownFailures.insert(text);
    if (myNotice)
        myNotice(text);
}

QString QuPreferences::locate()
{
    const QString folder = preferencesFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        fail(QStringLiteral("Sorry, couldn't find your preferences folder"));
        return QString();
    }
    const QString path = filePath();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        fail(QStringLiteral("Sorry, failed to create a preference file"));
        return QString();
    }
    return path;
}

bool QuPreferences::Load()
{
    try {
        const QString path = locate();
        if (path.isEmpty())
            return false;
        if (!QFileInfo::exists(path))
            return false;
        if (!myProperties)
            throw std::bad_alloc();
        if (XMLDictionary::LoadXML(myProperties, path)) {
            myRejectedFileInPlace = false;
            return true;
        }

        // Keep what the reader rejected; only then may a fresh file replace it.
        const QString kept = path + QStringLiteral(".bad");
        QFile::remove(kept);
        // A stale .bad file is removed first because QFile::rename does not replace an existing
        // target. If the rename still fails, the rejected file remains at the path and Save
        // refuses to overwrite it.
        myRejectedFileInPlace = !QFile::rename(path, kept);
        return false;
    } catch (const std::exception&) {
        fail(QStringLiteral("Sorry, 'Load Preferences' error"));
        return false;
    }
}

bool QuPreferences::Save()
{
    try {
        const QString path = locate();
        if (path.isEmpty())
            return false;
        if (!myProperties)
            throw std::bad_alloc();
        // Once the rejected file is gone, the guard is cleared below and writing goes ahead.
        if (myRejectedFileInPlace && QFileInfo::exists(path)) {
            fail(QStringLiteral("Sorry, 'Save Preferences' error"));
            return false;
        }
        myRejectedFileInPlace = false;
        const XMLDictionary::SaveResult saved = XMLDictionary::SaveXML(myProperties, path, true);
        // Only the Failed status shows a message; the return value comes from the result's own
        // bool conversion.
        if (saved.status == XMLDictionary::SaveStatus::Failed)
            fail(QStringLiteral("Sorry, 'Save Preferences' error"));
        return bool(saved);
    } catch (const std::exception&) {
        fail(QStringLiteral("Sorry, 'Save Preferences' error"));
        return false;
    }
}

XmlValue QuPreferences::GetProperty(const QString& key) const
{
    if (myProperties && myProperties->contains(key))
        return myProperties->value(key);
    return XmlValue(notFound);
}

void QuPreferences::SetProperty(const QString& key, const XmlValue& value)
{
    // Loading first puts the file's current contents in memory before the whole dictionary is
    // rewritten.
    Load();
    if (myProperties)
        myProperties->insert(key, value);
    Save();
}

bool QuPreferences::HasProperty(const QString& key)
{
    Load();
    return myProperties && myProperties->contains(key);
}

void QuPreferences::SetColorProperty(const QString& key, quint32 rgb)
{
    Load();
    // Each channel is written in decimal with no padding: 0xFF8000 gives "255-128-0" and 0x000A0B
    // gives "0-10-11".
    const QString text
        = QStringLiteral("%1-%2-%3").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
    if (myProperties)
        myProperties->insert(key, XmlValue(text));
    Save();
}

quint32 QuPreferences::GetColorProperty(const QString& key) const
{
    if (!myProperties || !myProperties->contains(key))
        return 0xFFFFFF;
    const QStringList fields = myProperties->value(key).toText().split(QLatin1Char('-'));
    return quint32(colourField(fields, 0) << 16 | colourField(fields, 1) << 8 | colourField(fields, 2));
}

void QuPreferences::SetDefaultProperty(const QString& key, const XmlValue& value)
{
    Load();
    // A key that is already set, in memory or in the file, keeps its value; only a missing key
    // gets the default.
    if (!HasProperty(key))
        SetProperty(key, value);
}

void QuPreferences::SetDefaultColorProperty(const QString& key, quint32 rgb)
{
    Load();
    if (!HasProperty(key))
        SetColorProperty(key, rgb);
}
