#pragma once

#include "base/XmlValue.h"

#include <QSet>
#include <QString>

#include <functional>

/// The program's named settings, kept in memory in one dictionary and mirrored into one
/// property-list file in $XDG_CONFIG_HOME/contaflux/. Every change re-reads the file,
/// merges it, and rewrites it whole (atomically), so nothing needs saving at quit.
/// Reads never touch the file. Used from the GUI thread only.
class QuPreferences
{
public:
    /// Shows a failure text to the user (the UI library passes a message box). Each
    /// distinct text is passed at most once per store.
    using FailureNotice = std::function<void(const QString& text)>;

    /// Loads the file; when that fails, writes the dictionary and loads it again.
    explicit QuPreferences(FailureNotice notice = {});

    /// Merges the file into memory. False without a message when the file is missing or
    /// rejected; a rejected file is first kept beside it as "<name>.bad".
    bool Load();
    /// Writes the whole dictionary. False when the file could not be written.
    bool Save();

    /// The stored value, or the text "- not found - " when the key is absent.
    XmlValue GetProperty(const QString& key) const;
    void SetProperty(const QString& key, const XmlValue& value);
    bool HasProperty(const QString& key);
    /// Stores 0xRRGGBB as the text "red-green-blue" in decimal, e.g. 255-128-0.
    void SetColorProperty(const QString& key, quint32 rgb);
    /// The colour stored under the key; white when the key is absent.
    quint32 GetColorProperty(const QString& key) const;
    void SetDefaultProperty(const QString& key, const XmlValue& value);
    void SetDefaultColorProperty(const QString& key, quint32 rgb);

    /// The preferences file, whether it exists or not.
    static QString filePath();

private:
    /// The file's path after making sure its folder exists; empty (after a message) when
    /// there is no usable place for it.
    QString locate();
    void fail(const QString& text);

    XmlDictRef myProperties;
    FailureNotice myNotice;
    QSet<QString> myShownFailures;
    // A rejected file that could not be set aside is never overwritten.
    bool myRejectedFileInPlace = false;
};
